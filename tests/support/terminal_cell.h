#pragma once
// What a terminal shows in a cell: the character, the colours in the form
// the program sent them, and the other SGR attributes; and how an SGR
// sequence changes them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  bool operator==(const TermCell&) const = default;
};

// Applies the parameters of an SGR sequence (what stands between "ESC [" and
// "m") to `style`. Returns the codes it does not know; they change nothing.
std::vector<int> applySgr(TermStyle& style, std::string_view params);
