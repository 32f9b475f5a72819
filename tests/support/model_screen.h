#pragma once
// A text screen as the program means it, built by hand for what a screen
// must show: a character and an attribute byte per cell, and cells left free.
// The screen tests hold the PC's screen against it, the end-to-end tests the
// terminal's.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/screen/screen.h"

struct ModelScreen {
  struct Cell {
    char32_t ch = U' ';
    uint8_t attr = 0x07;
    bool any = false;      // left free: any character in any attribute matches
    bool anyAttr = false;  // the character must match, in any attribute
  };
  std::array<std::array<Cell, 80>, 25> cells;

  Cell& at(int col, int row) { return cells[row - 1][col - 1]; }
  const Cell& at(int col, int row) const { return cells[row - 1][col - 1]; }

  // Writes UTF-8 text from (col, row) on, in one attribute.
  void put(int col, int row, std::string_view text, uint8_t attr);
  // Writes UTF-8 text from (col, row) on, whatever its attribute.
  void putChars(int col, int row, std::string_view text);
  // Sets the attribute of a rectangle and leaves the characters.
  void paint(int left, int top, int right, int bottom, uint8_t attr);
  // A frame with a blank interior: single or double lines.
  void box(int left, int top, int right, int bottom, uint8_t fill, uint8_t frame, bool doubled);
  void leaveFree(int left, int top, int right, int bottom);
};

// A screen of free cells, for checking only what is put on it.
ModelScreen partialScreen();

// Empty when the PC's screen shows `want`; otherwise where it does not.
std::string differences(const TextScreen& seen, const ModelScreen& want);
