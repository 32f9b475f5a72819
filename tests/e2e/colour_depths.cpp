#include "colour_depths.h"

namespace {

constexpr uint32_t kVga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Worked out by hand against the 6x6x6 cube (0, 95, 135, 175, 215, 255) and
// the grey ramp (8, 18, ..., 238): AAAAAA and 555555 lie nearer a grey.
constexpr uint32_t kNearest256[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                      240, 63, 83, 87, 203, 207, 227, 231};

// ANSI numbers red 1 and blue 4; the PC the other way round.
uint32_t ansi(int dos) {
  return (dos & 2) | (dos & 1) << 2 | (dos & 4) >> 2 | (dos & 8);
}

}  // namespace

uint32_t vgaRgb(int colour) {
  return kVga[colour & 0x0F];
}

TermStyle expectedStyle(uint8_t attr, Depth depth) {
  int fg = attr & 0x0F, bg = attr >> 4 & 0x07;
  TermStyle s;
  s.blink = (attr & 0x80) != 0;
  switch (depth) {
    case Depth::TrueColour:
      s.fg = {TermColour::Rgb, kVga[fg]};
      s.bg = {TermColour::Rgb, kVga[bg]};
      break;
    case Depth::Palette256:
      s.fg = {TermColour::Indexed, kNearest256[fg]};
      s.bg = {TermColour::Indexed, kNearest256[bg]};
      break;
    case Depth::Ansi16:
      s.fg = {TermColour::Ansi, ansi(fg)};
      s.bg = {TermColour::Ansi, ansi(bg)};
      break;
    case Depth::Ansi8:
      s.fg = {TermColour::Ansi, ansi(fg & 7)};
      s.bg = {TermColour::Ansi, ansi(bg)};
      s.bold = fg >= 8;
      break;
  }
  return s;
}
