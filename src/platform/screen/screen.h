#pragma once
// The 80x25 colour text screen of the virtual PC: screen memory laid out as
// the PC's (character byte, attribute byte per cell, 160 bytes per row), the
// cursor position and the CRT controller's cursor scan lines.

#include <array>
#include <cstdint>

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenBytes = kScreenCols * kScreenRows * 2;

struct TextScreen {
  std::array<uint8_t, kScreenBytes> memory;
  int cursorCol;        // 1..80, screen coordinates
  int cursorRow;        // 1..25
  uint8_t cursorStart;  // CRT register 10
  uint8_t cursorEnd;    // CRT register 11

  uint8_t& charAt(int col, int row) { return memory[offset(col, row)]; }
  uint8_t& attrAt(int col, int row) { return memory[offset(col, row) + 1]; }
  uint8_t charAt(int col, int row) const { return memory[offset(col, row)]; }
  uint8_t attrAt(int col, int row) const { return memory[offset(col, row) + 1]; }
  // The cursor shows when its first scan line does not lie below its last.
  bool cursorVisible() const { return cursorStart <= cursorEnd; }

  static int offset(int col, int row) { return (row - 1) * kScreenCols * 2 + (col - 1) * 2; }
};

TextScreen& textScreen();

// Colour text mode as at power-on: spaces on 0x07, cursor at (1,1), underline.
void resetTextScreen();

// The video controller's index and data ports (0x3D4, 0x3D5); registers 10 and
// 11 set the cursor's scan lines, the others are accepted and ignored.
void outportb(uint16_t port, uint8_t value);
