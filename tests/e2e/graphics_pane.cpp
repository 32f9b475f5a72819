/*
 * Judges a pane snapshot against the expected chart and returns the first fault as text, or an
 * empty string when there is none. The picture's width is measured from cell backgrounds, which
 * gives the scale from 640x480 chart pixels to cells. The expected words are then looked for near
 * their scaled places, and the cells they take are marked. A last pass over the whole pane uses
 * those marks to reject other text, and also checks the bottom row and counts block symbols.
 */
#include "graphics_pane.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text/utf8.h"

namespace {

bool isBlockSymbol(char32_t c) {
  return c >= U'\u2580' && c <= U'\u259F';
}

// Digits, Latin letters and Cyrillic count; punctuation and symbols do not, so a stray dot is not
// reported as foreign text.
bool isText(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
         (c >= U'\u0400' && c <= U'\u04FF');
}

// A colour with a hue: the chart has yellow, red, blue, green and cyan.
bool hued(const TermColour& c) {
  // A palette colour counts as hued whatever its index; only RGB values are tested for grey, where
  // all three channels are equal.
  if (c.kind != TermColour::Rgb) return c.kind != TermColour::Default;
  uint32_t r = c.value >> 16, g = c.value >> 8 & 0xFF, b = c.value & 0xFF;
  return r != g || g != b;
}

std::string at(int col, int row) {
  return "(" + std::to_string(col) + "," + std::to_string(row) + ")";
}

// A word of the chart: where its first character is drawn, in pixels.
struct ChartWord {
  std::string text;
  int colour;
  int x, y;
  int glyphWidth = 8, glyphHeight = 8;
};

std::vector<ChartWord> chartWords(const std::string& name) {
  int line = 9 + static_cast<int>(utf8ToU32(name).size());
  int nameX = 320 - 4 * line;
  std::vector<ChartWord> words = {
      {"График направленности личности", 15, 80, 0, 16, 32},
      {"Ф.И.О.", 14, nameX, 35},
      {name, 14, nameX + 72, 35},
      {"Природа", 10, 56, 320},
      {"Техника", 10, 176, 320},
      {"Человек", 10, 296, 320},
      {"Знаковая", 10, 416, 320},
      {"Художест.", 10, 536, 320},
      {"система", 10, 420, 330},
      {"образ", 10, 548, 330},
      {"Для продолжения нажмите любую клавишу ...", 14, 10, 470},
  };
  for (int n = 0; n <= 8; ++n) words.push_back({std::to_string(n), 14, 16, 305 - 30 * n});
  return words;
}

// The picture's width in cells: its cells carry a background colour, the
// rest of the pane does not.
int pictureCols(const TermScreen& seen) {
  int row = seen.rows / 2, cols = 0;
  while (cols < seen.cols && seen.at(cols + 1, row).style.bg.kind != TermColour::Default) ++cols;
  return cols;
}

}  // namespace

std::string notAChartInSymbols(const TermScreen& seen, Depth depth, const std::string& name) {
  int rows = seen.rows - 1, cols = pictureCols(seen);
  if (cols == 0) return "no picture in the middle row";
  double cellWidth = 640.0 / cols, cellHeight = 480.0 / rows;
  std::vector<std::vector<bool>> wordCells(seen.rows + 1, std::vector<bool>(seen.cols + 1));
  for (const ChartWord& w : chartWords(name)) {
    std::u32string text = utf8ToU32(w.text);
    int n = static_cast<int>(text.size());
    double centreX = w.x + n * w.glyphWidth / 2.0, centreY = w.y + w.glyphHeight / 2.0;
    // Centred on its pixels where it fits, within a cell of that; a word that
    // met another within a row more.
    double left = std::clamp(centreX / cellWidth - n / 2.0, 0.0, double(seen.cols - n));
    // In 80 columns by 24 picture rows a cell is 8x20: "Природа" has its centre at (84,324), so
    // left is 7 and wantRow 17. left counts from 0, the row from 1.
    int wantRow = static_cast<int>(centreY / cellHeight) + 1;
    TermColour colour = expectedStyle(static_cast<uint8_t>(w.colour), depth).fg;
    bool found = false;
    // "Знаковая" and "система" both scale to row 17 in such a pane, so one of them has to be
    // accepted a row away.
    for (int row = std::max(1, wantRow - 1); row <= std::min(rows, wantRow + 1) && !found; ++row)
      for (int col = std::max(1, int(left) - 1); col <= int(left) + 3 && col + n - 1 <= seen.cols;
           ++col) {
        bool match = true;
        for (int k = 0; k < n && match; ++k)
          match = seen.at(col + k, row).ch == text[k] && seen.at(col + k, row).style.fg == colour;
        if (!match) continue;
        // Marked only after the whole word matched, so a partial match cannot excuse foreign text
        // in the last pass.
        for (int k = 0; k < n; ++k) wordCells[row][col + k] = true;
        found = true;
        break;
      }
    if (!found)
      return "\"" + w.text + "\" in " + colour.describe() + " is not near " +
             at(static_cast<int>(left) + 1, wantRow);
  }
  constexpr int kMinBlocks = 100;  // a picture, not a stray symbol or two
  int blocks = 0;
  bool coloured = false;
  for (int row = 1; row <= seen.rows; ++row) {
    for (int col = 1; col <= seen.cols; ++col) {
      const TermCell& cell = seen.at(col, row);
      if (isText(cell.ch) && !wordCells[row][col])
        return "text that is not the chart's at " + at(col, row) + ": " + seen.text(row);
      if (row == seen.rows && (cell.ch != U' ' || !(cell.style == TermStyle{})))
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
