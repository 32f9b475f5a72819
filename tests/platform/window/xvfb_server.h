#pragma once
// A private X server in memory for a test: it takes a display number nobody
// uses (its own choice, told back through a pipe), listens on no TCP port,
// and is stopped when the object goes.

#include <sys/types.h>

#include <string>

class XvfbServer {
 public:
  // The Xvfb program, or empty when it is not installed.
  static std::string program();

  XvfbServer() = default;
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // A screen of width x height in 24-bit colour; false and why when the
  // server does not come up.
  bool start(int width, int height, std::string& error);
  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
