#pragma once
// What a terminal can do beyond moving the cursor and setting colours, as far
// as drawing a frame is concerned. Each one is used only where the terminal
// is known to have it.

struct TerminalCapabilities {
  bool bce = false;  // erased cells take the current background colour
  bool ech = false;  // CSI n X erases n cells from the cursor, which stays
  bool el = false;   // CSI K erases from the cursor to the end of the line
  bool rep = false;  // CSI n b repeats the ASCII character just written n times
  bool operator==(const TerminalCapabilities&) const = default;
};
