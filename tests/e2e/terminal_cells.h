#pragma once
// What a terminal shows in each cell, as tmux reports it: the character, the
// colours in the form the program sent them, and the other SGR attributes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TermColour {
  enum Kind : uint8_t { Default, Ansi, Indexed, Rgb };
  Kind kind = Default;
  uint32_t value = 0;  // Ansi 0-15 (8-15 the bright forms), Indexed 0-255, Rgb 0xRRGGBB
  bool operator==(const TermColour&) const = default;
  std::string describe() const;
};

// SGR attributes other than colours, bold and blink; none should ever be set.
enum : uint16_t {
  kDim = 1,
  kItalic = 2,
  kUnderline = 4,
  kReverse = 8,
  kHidden = 16,
  kStrike = 32,
};

struct TermStyle {
  TermColour fg, bg;
  bool bold = false;
  bool blink = false;
  uint16_t other = 0;
  bool operator==(const TermStyle&) const = default;
  std::string describe() const;
};

struct TermCell {
  char32_t ch = U' ';
  TermStyle style;
};

struct TermScreen {
  std::array<std::array<TermCell, 80>, 25> cells;
  // 1-based column and row, as the program counts them.
  const TermCell& at(int col, int row) const { return cells[row - 1][col - 1]; }
  // Row r as UTF-8 text.
  std::string text(int row) const;
  // `count` cells from (col, row) as UTF-8 text.
  std::string text(int col, int row, int count) const;
};

// Reads `capture-pane -p -e` output. Cells it does not mention stay blank.
TermScreen parseCapture(std::string_view capture);
