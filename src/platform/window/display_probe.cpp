/*
 * Tries each display named in the environment once, at construction. The X connection that opens
 * is kept for the object's life, while the Wayland socket is connected to and closed again at
 * once. The questions asked later read those stored results, so a display that goes away
 * afterwards still counts as answering.
 */
#include "platform/window/display_probe.h"

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A Wayland display is a socket, by name in the runtime folder or by path.
bool waylandAnswers(const std::string& name) {
  std::string path = name;
  if (!name.starts_with("/")) {
    std::string runtime = env("XDG_RUNTIME_DIR");
    if (runtime.empty()) return false;
    path = runtime + "/" + name;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for its closing zero, which the zeroed address supplies, so a path as
  // long as the array is refused.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool answers = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answers;
}

}  // namespace

DisplayProbe::DisplayProbe() : x11Name_(env("DISPLAY")), waylandName_(env("WAYLAND_DISPLAY")) {
  if (!x11Name_.empty()) x11_ = XOpenDisplay(x11Name_.c_str());
  if (!waylandName_.empty()) wayland_ = waylandAnswers(waylandName_);
}

DisplayProbe::~DisplayProbe() {
  if (x11_) XCloseDisplay(x11_);
}

std::string DisplayProbe::drivers() const {
  // SDL tries the names in the order listed, so X is preferred when both answer.
  if (x11() && wayland()) return "x11,wayland";
  return x11() ? "x11" : wayland() ? "wayland" : "";
}

std::string DisplayProbe::named() const {
  std::string where;
  if (!x11Name_.empty()) where = "DISPLAY=" + x11Name_;
  if (!waylandName_.empty())
    where += (where.empty() ? "" : ", ") + ("WAYLAND_DISPLAY=" + waylandName_);
  return where;
}
