#pragma once
// A text screen as the program means it: a character and an attribute byte
// per cell. Built by hand for what a screen must show, or read from the
// program's own --capture files.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "colour_depths.h"
#include "terminal_cells.h"

struct ModelCell {
  char32_t ch = U' ';
  uint8_t attr = 0x07;
  bool any = false;      // left free: any character in any attribute matches
  bool anyAttr = false;  // the character must match, in any attribute
};

struct ModelScreen {
  std::array<std::array<ModelCell, 80>, 25> cells;

  ModelCell& at(int col, int row) { return cells[row - 1][col - 1]; }
  const ModelCell& at(int col, int row) const { return cells[row - 1][col - 1]; }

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

// The capture NNNN.txt / NNNN.attr pair at `txt`; nothing while it is not
// complete (still being written).
std::optional<ModelScreen> readCapture(const std::filesystem::path& txt);
// The last capture written to `dir`, if any.
std::optional<std::filesystem::path> newestCapture(const std::filesystem::path& dir);

// Empty when the terminal shows `want` at `depth`; otherwise a description
// of where it does not.
std::string differences(const TermScreen& seen, const ModelScreen& want, Depth depth);
