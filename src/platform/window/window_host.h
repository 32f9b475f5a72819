#pragma once
// The window host: shows the virtual PC in a window of its own, the text
// screen in the PC's font and colours, the graphics screen pixel for pixel,
// and turns the window's key and text events into BIOS key events.

#include <memory>
#include <optional>
#include <string>

#include "platform/host/host.h"

struct WindowOptions {
  std::string captureDir;  // empty: no capture
};

class WindowHost : public Host {
 public:
  // Opens the window; nullptr and why (in Russian, then in English, for the
  // window) when there is no display to open it on, no driver for it, or the
  // capture directory cannot be written.
  static std::unique_ptr<WindowHost> open(const WindowOptions& options, std::string& error);
  // Closes the window.
  ~WindowHost() override;

  KeyEvent waitKey() override;
  std::optional<KeyEvent> pollKey() override;

  struct Impl;

 private:
  explicit WindowHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
