/*
 * Turns the text of an SGR sequence into numbers, applies them one by one to a style, and puts
 * colours and styles into words for test messages.
 */
#include "support/terminal_cell.h"

#include <cstdio>

namespace {

// An empty body gives a single 0, so a bare "ESC [ m" resets the style. An empty place counts as 0
// too: "1;;4" gives 1, 0, 4.
std::vector<int> sgrParams(std::string_view body) {
  std::vector<int> params;
  int value = 0;
  for (char c : body) {
    if (c == ';' || c == ':') {
      params.push_back(value);
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
    }
  }
  params.push_back(value);
  return params;
}

// 38/48 extensions: 5;n or 2;r;g;b. Moves i past what it used.
TermColour extendedColour(const std::vector<int>& p, size_t& i) {
  TermColour c;
  // With 38;5;196 at i = 0 the colour is Indexed 196 and i ends at 2, the last number used; the
  // caller's ++i then steps past it. A form cut short gives the default colour and leaves i where
  // it was.
  if (i + 2 < p.size() && p[i + 1] == 5) {
    c = {TermColour::Indexed, static_cast<uint32_t>(p[i + 2])};
    i += 2;
  } else if (i + 4 < p.size() && p[i + 1] == 2) {
    c = {TermColour::Rgb, static_cast<uint32_t>(p[i + 2] << 16 | p[i + 3] << 8 | p[i + 4])};
    i += 4;
  }
  return c;
}

}  // namespace

std::vector<int> applySgr(TermStyle& s, std::string_view params) {
  const std::vector<int> p = sgrParams(params);
  std::vector<int> unknown;
  // Codes act from left to right, so 0 wipes out what stood before it: 1;0;91 ends as colour 9 (91
  // - 90 + 8) and not bold.
  for (size_t i = 0; i < p.size(); ++i) {
    int n = p[i];
    if (n == 0)
      s = TermStyle{};
    else if (n == 1)
      s.bold = true;
    else if (n == 2)
      s.other |= kDim;
    else if (n == 3)
      s.other |= kItalic;
    else if (n == 4)
      s.other |= kUnderline;
    else if (n == 5)
      s.blink = true;
    else if (n == 7)
      s.other |= kReverse;
    else if (n == 8)
      s.other |= kHidden;
    else if (n == 9)
      s.other |= kStrike;
    else if (n == 22) {
      // SGR has one code to end both bold and dim, so both go.
      s.bold = false;
      s.other &= ~kDim;
    } else if (n == 23)
      s.other &= ~kItalic;
    else if (n == 24)
      s.other &= ~kUnderline;
    else if (n == 25)
      s.blink = false;
    else if (n == 27)
      s.other &= ~kReverse;
    else if (n == 28)
      s.other &= ~kHidden;
    else if (n == 29)
      s.other &= ~kStrike;
    else if (n >= 30 && n <= 37)
      s.fg = {TermColour::Ansi, static_cast<uint32_t>(n - 30)};
    else if (n == 38)
      s.fg = extendedColour(p, i);
    else if (n == 39)
      s.fg = {};
    else if (n >= 40 && n <= 47)
      s.bg = {TermColour::Ansi, static_cast<uint32_t>(n - 40)};
    else if (n == 48)
      s.bg = extendedColour(p, i);
    else if (n == 49)
      s.bg = {};
    else if (n >= 90 && n <= 97)
      s.fg = {TermColour::Ansi, static_cast<uint32_t>(n - 90 + 8)};
    else if (n >= 100 && n <= 107)
      s.bg = {TermColour::Ansi, static_cast<uint32_t>(n - 100 + 8)};
    else
      unknown.push_back(n);
  }
  return unknown;
}

std::string TermColour::describe() const {
  char buf[32];
  switch (kind) {
    case Default:
      return "default";
    case Ansi:
      std::snprintf(buf, sizeof buf, "ansi %u", value);
      break;
    case Indexed:
      std::snprintf(buf, sizeof buf, "256:%u", value);
      break;
    case Rgb:
      std::snprintf(buf, sizeof buf, "#%06X", value);
      break;
  }
  return buf;
}

std::string TermStyle::describe() const {
  std::string s = fg.describe() + " on " + bg.describe();
  if (bold) s += " bold";
  if (blink) s += " blink";
  // The number is the sum of the flags: 5 is kDim and kUnderline.
  if (other) s += " other-attributes:" + std::to_string(other);
  return s;
}
