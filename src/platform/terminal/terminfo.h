#pragma once
// What terminfo says of the terminal on fd (TERM).

#include "platform/terminal/terminal_capabilities.h"

struct TerminfoEntry {
  int colours = -1;  // the "colors" count; negative when unknown
  TerminalCapabilities capabilities;
};

// Nothing (colours -1, no capabilities) when terminfo knows nothing of TERM.
TerminfoEntry readTerminfo(int fd);
