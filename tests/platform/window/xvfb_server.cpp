#include "xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {
constexpr int kStartMs = 20000;  // a slow machine under load still starts it
}

std::string XvfbServer::program() {
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    std::string path = std::string(dir) + "/Xvfb";
    if (access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

bool XvfbServer::start(int width, int height, std::string& error) {
  std::string xvfb = program();
  if (xvfb.empty()) return error = "Xvfb is not installed", false;
  int fds[2];
  if (pipe(fds) != 0) return error = "pipe failed", false;
  pid_ = fork();
  if (pid_ < 0) return error = "fork failed", false;
  if (pid_ == 0) {
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // Only the pipe for its display number: a pipe of the test's own held
    // open by the server would keep whoever reads it waiting.
    dup2(fds[1], 3);
    close_range(4, ~0U, 0);
    setpgid(0, 0);  // a Ctrl+C at the test's terminal reaches the test, which stops it
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // and a test that dies takes its server with it
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: a server whose last client goes resets itself, and refuses
    // whoever connects meanwhile, such as the next window opened in one run.
    execl(xvfb.c_str(), "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0",
          screen.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, kStartMs) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) return error = "Xvfb did not come up", false;
  display_ = ":" + number;
  return true;
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}
