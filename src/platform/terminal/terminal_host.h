#pragma once
// The terminal host: shows the virtual PC on the controlling terminal and
// turns what the terminal sends into BIOS key events.

#include <memory>
#include <optional>
#include <string>

#include "platform/host/host.h"
#include "platform/terminal/graphics_renderer.h"

struct TerminalOptions {
  std::string captureDir;  // empty: no capture
  // How the graphics screen is drawn; unset: what the terminal says it
  // shows when asked (symbols inside tmux or screen).
  std::optional<TerminalGraphics> graphics;
};

class TerminalHost : public Host {
 public:
  // Takes over /dev/tty (raw mode, alternate screen); nullptr and a message
  // for the user when that is not possible (no tty, not UTF-8, capture
  // directory not writable).
  static std::unique_ptr<TerminalHost> open(const TerminalOptions& options, std::string& error);
  // Gives the terminal back exactly as it was.
  ~TerminalHost() override;

  KeyEvent waitKey() override;
  std::optional<KeyEvent> pollKey() override;

  struct Impl;

 private:
  explicit TerminalHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
