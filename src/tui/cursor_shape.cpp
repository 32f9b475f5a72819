/*
 * Sets the cursor's first and last scan line through the CRT controller's ports: the index port
 * selects a register, the data port fills it.
 */
#include "tui/cursor_shape.h"

#include "platform/screen/screen.h"

namespace {
constexpr uint16_t kCrtIndex = 0x3D4, kCrtData = 0x3D5;
constexpr uint8_t kCursorStartRegister = 10, kCursorEndRegister = 11;
}  // namespace

void setCursorShape(uint8_t start, uint8_t end) {
  outportb(kCrtIndex, kCursorStartRegister);
  outportb(kCrtData, start);
  outportb(kCrtIndex, kCursorEndRegister);
  outportb(kCrtData, end);
}
