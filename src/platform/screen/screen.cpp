/*
 * Holds the one text screen and the two CRT controller ports that shape its cursor. A write to
 * 0x3D4 selects the register that later writes to 0x3D5 set, so the index must come first.
 */
#include "platform/screen/screen.h"

namespace {
// Zeroed at program start, so resetTextScreen() or another cursor setter must run before the
// cursor is a valid 1-based position.
TextScreen theScreen;
uint8_t crtIndex = 0;
}  // namespace

TextScreen& textScreen() {
  return theScreen;
}

void resetTextScreen() {
  for (int i = 0; i < kScreenBytes; i += 2) {
    theScreen.memory[i] = ' ';
    theScreen.memory[i + 1] = 0x07;
  }
  theScreen.cursorCol = 1;
  theScreen.cursorRow = 1;
  theScreen.cursorStart = 13;
  theScreen.cursorEnd = 14;
  crtIndex = 0;
}

void outportb(uint16_t port, uint8_t value) {
  if (port == 0x3D4) {
    crtIndex = value;
  } else if (port == 0x3D5) {
    if (crtIndex == 10) theScreen.cursorStart = value;
    if (crtIndex == 11) theScreen.cursorEnd = value;
  }
}
