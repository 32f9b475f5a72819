#pragma once
// How the PC's 16 text colours are told to the terminal: the depth the
// terminal can take and the SGR parameters of each attribute at that depth.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics/vga_palette.h"

enum class ColourDepth {
  Ansi8,       // 8 colours; bright foregrounds as bold
  Ansi16,      // 8 colours and their bright forms
  Palette256,  // the fixed colour cube and grey ramp (16-255)
  TrueColour,  // exact 24-bit values
};

// COLORTERM as the environment has it (empty if unset) and the terminfo
// "colors" count (negative when unknown).
ColourDepth chooseColourDepth(std::string_view colorterm, int terminfoColours);

// The nearest entry of the 256-colour palette's fixed part (16-255); the first
// 16 follow the terminal's theme and are never chosen.
int nearestFixedColour(Rgb c);

// The SGR state one attribute asks for. fg and bg are SGR parameters ("93",
// "48;5;19", "38;2;255;255;85"); empty means the terminal's default.
struct CellStyle {
  std::string fg;
  std::string bg;
  bool bold = false;
  bool blink = false;
  bool operator==(const CellStyle&) const = default;
};

CellStyle styleFor(uint8_t attr, ColourDepth depth);

// The SGR parameters that take the terminal from `from` to `to`: only the
// parts that differ, so a change of colour alone costs one number.
std::string sgrParams(const CellStyle& from, const CellStyle& to);

// Foreground colour fg and background colour bg, both 0-15. Where the depth
// has no bright backgrounds, a bright background shows as its dark form.
CellStyle styleForColours(int fg, int bg, ColourDepth depth);

// A blank shows no foreground: `want`'s background with the foreground of
// `fore`, the terminal's current style or that of the glyph drawn after the
// blank, so that the blank or that glyph needs no SGR for it.
inline CellStyle blankStyle(CellStyle want, const CellStyle& fore) {
  want.fg = fore.fg;
  want.bold = fore.bold;
  return want;
}
