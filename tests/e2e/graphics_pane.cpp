#include "graphics_pane.h"

namespace {

bool isBlockSymbol(char32_t c) {
  return c >= U'\u2580' && c <= U'\u259F';
}

bool isText(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= U'\u0400' && c <= U'\u04FF');
}

// A colour with a hue: the chart has yellow, red, blue, green and cyan.
bool hued(const TermColour& c) {
  if (c.kind != TermColour::Rgb) return c.kind != TermColour::Default;
  uint32_t r = c.value >> 16, g = c.value >> 8 & 0xFF, b = c.value & 0xFF;
  return r != g || g != b;
}

std::string at(int col, int row) {
  return "(" + std::to_string(col) + "," + std::to_string(row) + ")";
}

}  // namespace

std::string notASymbolPicture(const TermScreen& seen) {
  // Enough that it is a picture and not a stray symbol or two.
  constexpr int kMinBlocks = 100;
  int blocks = 0;
  bool coloured = false;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const TermCell& cell = seen.at(col, row);
      if (isText(cell.ch)) return "text at " + at(col, row) + ": " + seen.text(row);
      if (row == 25 && (cell.ch != U' ' || !(cell.style == TermStyle{})))
        return "the bottom row is not left free at " + at(col, row);
      if (isBlockSymbol(cell.ch)) {
        ++blocks;
        coloured = coloured || hued(cell.style.fg) || hued(cell.style.bg);
      }
    }
  }
  if (blocks < kMinBlocks) return std::to_string(blocks) + " block symbols, no picture";
  if (!coloured) return "the block symbols have no colour";
  return "";
}
