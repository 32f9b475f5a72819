/*
 * Builds the expected screen cell by cell and compares it with the one the program drew. Later
 * calls draw over earlier ones, so order matters: a box goes down before the text inside it, and
 * text put on a free cell makes that cell count again. Columns and rows start at 1 and must stay
 * within 80 by 25, as the cell access does no range check.
 */
#include "support/model_screen.h"

#include <cstdio>

#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

void ModelScreen::put(int col, int row, std::string_view text, uint8_t attr) {
  for (char32_t c : utf8ToU32(text)) at(col++, row) = {c, attr};
}

void ModelScreen::putChars(int col, int row, std::string_view text) {
  for (char32_t c : utf8ToU32(text)) {
    Cell& cell = at(col++, row);
    // The attribute is left as it was, since anyAttr takes it out of the comparison.
    cell.ch = c;
    cell.any = false;
    cell.anyAttr = true;
  }
}

void ModelScreen::paint(int left, int top, int right, int bottom, uint8_t attr) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) at(c, r).attr = attr;
}

void ModelScreen::box(int left, int top, int right, int bottom, uint8_t fill, uint8_t frame,
                      bool doubled) {
  // Corners come first, indexed by bottom * 2 + right, so the bottom left one is g[2]; then the
  // horizontal and the vertical line.
  const char32_t* g = doubled ? U"╔╗╚╝═║" : U"┌┐└┘─│";
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      bool edgeRow = r == top || r == bottom, edgeCol = c == left || c == right;
      char32_t ch = U' ';
      if (edgeRow && edgeCol)
        ch = g[(r == bottom) * 2 + (c == right)];
      else if (edgeRow)
        ch = g[4];
      else if (edgeCol)
        ch = g[5];
      at(c, r) = {ch, edgeRow || edgeCol ? frame : fill};
    }
  }
}

void ModelScreen::leaveFree(int left, int top, int right, int bottom) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) at(c, r).any = true;
}

ModelScreen partialScreen() {
  ModelScreen s;
  s.leaveFree(1, 1, 80, 25);
  return s;
}

std::string differences(const TextScreen& seen, const ModelScreen& want) {
  std::string out;
  int count = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const ModelScreen::Cell& w = want.at(col, row);
      // The PC's screen holds CP866 bytes while the model holds Unicode, so the byte is translated
      // before comparing.
      char32_t ch = kCp866ToUnicode[seen.charAt(col, row)];
      uint8_t attr = seen.attrAt(col, row);
      if (w.any || (ch == w.ch && (w.anyAttr || attr == w.attr))) continue;
      // Differences past the eighth are counted but not listed, which keeps the message short.
      if (++count > 8) continue;
      char where[80];
      std::snprintf(where, sizeof where, "  (%d,%d): want '", col, row);
      out += where;
      appendUtf8(out, w.ch);
      char wanted[16];
      std::snprintf(wanted, sizeof wanted, "' %02X", w.attr);
      out += w.anyAttr ? std::string("' in any attribute") : std::string(wanted);
      out += ", seen '";
      appendUtf8(out, ch);
      char seenAttr[16];
      std::snprintf(seenAttr, sizeof seenAttr, "' %02X\n", attr);
      out += seenAttr;
    }
  }
  if (count == 0) return {};
  return std::to_string(count) + " cells differ:\n" + out;
}
