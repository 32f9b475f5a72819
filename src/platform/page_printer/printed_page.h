#pragma once
// What an ESC/P job puts on paper, before anything is drawn: pages of
// characters and bit images at their places in the printable area.
// Horizontal places are in 1/720 inch (every pitch and dot density of an
// 8-pin printer is a whole number of them), vertical ones in 1/216 inch (the
// finest paper feed).

#include <cstdint>
#include <vector>

inline constexpr int kUnitsPerInchX = 720;
inline constexpr int kUnitsPerInchY = 216;
// One pin row of the print head: 1/72 inch.
inline constexpr int kDotRowUnits = 3;
inline constexpr int kBandRows = 8;
inline constexpr int kBandUnits = kBandRows * kDotRowUnits;

enum CharStyle : uint8_t {
  kStyleBold = 1,  // emphasized or double-strike
  kStyleItalic = 2,
  kStyleUnderline = 4,
};

struct PrintedChar {
  int x;         // left edge of the character cell
  int y;         // top of the cell: the print head's top pin
  uint8_t code;  // CP866
  uint8_t style;
  uint8_t width;  // the cell's width
};

// Bands of eight dot rows one under the other, each column a byte with bit 7
// the top dot.
struct BitImage {
  int x;
  int y;
  int columnUnits;  // horizontal distance between two columns
  int columns;
  int bands;
  std::vector<uint8_t> bytes;  // band after band, columns left to right

  int rows() const { return bands * kBandRows; }
  bool dot(int column, int row) const {
    return (bytes[(row / kBandRows) * columns + column] >> (7 - row % kBandRows)) & 1;
  }
};

struct PrintedPage {
  std::vector<PrintedChar> chars;
  std::vector<BitImage> images;

  bool blank() const { return chars.empty() && images.empty(); }
};
