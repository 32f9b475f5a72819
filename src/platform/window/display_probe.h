#pragma once
// Which of the displays named in the environment answer, asked before SDL
// is: SDL tells a display that is not there only as "x11 not available".

#include <string>

class DisplayProbe {
 public:
  DisplayProbe();
  // The X connection is held until then, so that the server, with no other
  // client, does not reset between it and SDL's own.
  ~DisplayProbe();
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;

  bool anyNamed() const { return !x11Name_.empty() || !waylandName_.empty(); }
  bool x11() const { return x11_ != nullptr; }
  bool wayland() const { return wayland_; }
  // The drivers for SDL to try, those that answer.
  std::string drivers() const;
  // The displays named, as "DISPLAY=:99, WAYLAND_DISPLAY=wayland-1".
  std::string named() const;

 private:
  std::string x11Name_, waylandName_;
  struct _XDisplay* x11_ = nullptr;
  bool wayland_ = false;
};
