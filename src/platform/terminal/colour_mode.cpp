/*
 * Picks the colour depth a terminal can take and turns PC text attributes into SGR parameters for
 * it. An attribute is split into foreground, background and blink, and each colour is either
 * looked up in the VGA palette or renumbered in ANSI order. Two of the resulting styles are then
 * compared to find what must be sent.
 */
#include "platform/terminal/colour_mode.h"

#include <cstdlib>

ColourDepth chooseColourDepth(std::string_view colorterm, int terminfoColours) {
  if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::TrueColour;
  if (terminfoColours >= 256) return ColourDepth::Palette256;
  // A terminal that admits only 8 has no bright forms; one that says nothing
  // is taken to have the 16 nearly every terminal has.
  if (terminfoColours > 0 && terminfoColours < 16) return ColourDepth::Ansi8;
  // Counts of 16 to 255 land here, as do zero and negative ones.
  return ColourDepth::Ansi16;
}

namespace {

constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

int distance(Rgb a, int r, int g, int b) {
  int dr = a.r - r, dg = a.g - g, db = a.b - b;
  return dr * dr + dg * dg + db * db;
}

// On a tie the lower level stays: 115 is 20 from both 95 and 135 and gives index 1.
int nearestLevel(int v) {
  int best = 0;
  for (int i = 1; i < 6; ++i)
    if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
  return best;
}

// ANSI numbers red as 1 and blue as 4, the PC the other way round.
int ansiColour(int dos) {
  // Swaps bits 0 and 2 and drops bit 3, so brightness is the caller's to add: 1 becomes 4, 6
  // becomes 3.
  return (dos & 2) | (dos & 1) << 2 | (dos & 4) >> 2;
}

std::string rgbParams(Rgb c) {
  return std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
}

}  // namespace

int nearestFixedColour(Rgb c) {
  int ri = nearestLevel(c.r), gi = nearestLevel(c.g), bi = nearestLevel(c.b);
  int best = 16 + 36 * ri + 6 * gi + bi;
  int bestDistance = distance(c, kCubeLevels[ri], kCubeLevels[gi], kCubeLevels[bi]);
  // A grey must beat the cube outright. For (170,170,170) the cube gives 145 at distance 75, but
  // the grey 168 gives 248 at distance 12 and wins.
  for (int i = 0; i < 24; ++i) {
    int v = 8 + 10 * i;
    int d = distance(c, v, v, v);
    if (d < bestDistance) {
      best = 232 + i;
      bestDistance = d;
    }
  }
  return best;
}

CellStyle styleForColours(int fg, int bg, ColourDepth depth) {
  CellStyle s;
  switch (depth) {
    case ColourDepth::TrueColour:
      s.fg = "38;2;" + rgbParams(kVgaPalette[fg]);
      s.bg = "48;2;" + rgbParams(kVgaPalette[bg]);
      break;
    case ColourDepth::Palette256:
      s.fg = "38;5;" + std::to_string(nearestFixedColour(kVgaPalette[fg]));
      s.bg = "48;5;" + std::to_string(nearestFixedColour(kVgaPalette[bg]));
      break;
    case ColourDepth::Ansi16:
      s.fg = std::to_string((fg < 8 ? 30 : 90) + ansiColour(fg & 7));
      s.bg = std::to_string((bg < 8 ? 40 : 100) + ansiColour(bg & 7));
      break;
    case ColourDepth::Ansi8:
      s.fg = std::to_string(30 + ansiColour(fg & 7));
      s.bg = std::to_string(40 + ansiColour(bg & 7));
      s.bold = fg >= 8;
      break;
  }
  return s;
}

std::string sgrParams(const CellStyle& from, const CellStyle& to) {
  std::string params;
  auto add = [&](std::string_view p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  if (from.bold != to.bold) add(to.bold ? "1" : "22");
  if (from.blink != to.blink) add(to.blink ? "5" : "25");
  if (from.fg != to.fg) add(to.fg);
  if (from.bg != to.bg) add(to.bg);
  return params;
}

CellStyle styleFor(uint8_t attr, ColourDepth depth) {
  // Bit 7 is blink, so only backgrounds 0-7 arise here: 0x9E is foreground 14 on background 1,
  // blinking.
  CellStyle s = styleForColours(attr & 0x0F, attr >> 4 & 0x07, depth);
  s.blink = (attr & 0x80) != 0;
  return s;
}
