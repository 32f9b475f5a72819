#include "platform/terminal/terminal_host.h"

std::unique_ptr<TerminalHost> TerminalHost::open(const TerminalOptions&, std::string& error) {
  error = "the terminal host is not built yet";
  return nullptr;
}

TerminalHost::~TerminalHost() = default;
