/*
 * Turns the strings of the graphics screen into runs of text on a character grid. Each string is
 * cut at wide gaps, and each run is centred where its pixels were, then moved to the nearest free
 * place if that spot is taken. One occupancy grid serves the whole call, so strings earlier in the
 * list get their places first.
 */
#include "platform/terminal/text_cells.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A run of characters drawn apart from the rest of its string.
struct Part {
  double centreX, centreY;  // of its pixels
  uint8_t colour;
  std::string text;
};

// Cuts at two or more spaces; single ones stay inside a part. With x 0 and 8-pixel glyphs, "AB
// CD" gives "AB" centred at 8 and "CD" centred at 40.
std::vector<Part> partsOf(const GraphicsText& t) {
  std::vector<Part> parts;
  size_t i = 0;
  while (i < t.text.size()) {
    while (i < t.text.size() && t.text[i] == ' ') ++i;
    size_t end = i;
    while (end < t.text.size() &&
           !(t.text[end] == ' ' && end + 1 < t.text.size() && t.text[end + 1] == ' '))
      ++end;
    // A single space at the very end does not stop the scan above, so it is trimmed here.
    size_t last = end;
    while (last > i && t.text[last - 1] == ' ') --last;
    if (last > i) {
      double left = t.x + static_cast<double>(i) * t.glyphWidth;
      double width = static_cast<double>(last - i) * t.glyphWidth;
      parts.push_back(
          {left + width / 2, t.y + t.glyphHeight / 2.0, t.colour, t.text.substr(i, last - i)});
    }
    i = end;
  }
  return parts;
}

class Occupancy {
 public:
  Occupancy(int cols, int rows) : cols_(cols), taken_(static_cast<size_t>(cols) * rows) {}

  // Free for n cells from col, with a free cell (or the edge) either side.
  bool free(int col, int row, int n) const {
    for (int c = std::max(0, col - 1); c <= std::min(cols_ - 1, col + n); ++c)
      if (taken_[static_cast<size_t>(row) * cols_ + c]) return false;
    return true;
  }
  void take(int col, int row, int n) {
    // Marks only the text's own cells; the gap between neighbours comes from the wider range that
    // free() checks.
    for (int c = col; c < col + n; ++c) taken_[static_cast<size_t>(row) * cols_ + c] = true;
  }

 private:
  int cols_;
  std::vector<bool> taken_;
};

}  // namespace

std::vector<PlacedText> placeTexts(const std::vector<GraphicsText>& texts, int cols, int rows,
                                   int maxCols) {
  std::vector<PlacedText> placed;
  // An empty grid would make the divisions below divide by zero.
  if (cols <= 0 || rows <= 0 || maxCols <= 0) return placed;
  double cellWidth = static_cast<double>(kGraphicsWidth) / cols;
  double cellHeight = static_cast<double>(kGraphicsHeight) / rows;
  Occupancy occupancy(maxCols, rows);
  for (const GraphicsText& t : texts)
    for (Part& part : partsOf(t)) {
      // Keeps maxCols - n from going negative, which the clamp and the search below need.
      if (static_cast<int>(part.text.size()) > maxCols) part.text.resize(maxCols);
      int n = static_cast<int>(part.text.size());
      // With cells 8 pixels wide, a two-character part centred at 40 starts at column 40 / 8 - 1 =
      // 4.
      int col = static_cast<int>(std::lround(part.centreX / cellWidth - n / 2.0));
      int row = static_cast<int>(std::floor(part.centreY / cellHeight));
      col = std::clamp(col, 0, maxCols - n);
      row = std::clamp(row, 0, rows - 1);
      if (!occupancy.free(col, row, n)) {
        // The nearest free place, measured in pixels; on a tie lower, then
        // to the right.
        double best = std::numeric_limits<double>::infinity();
        int bestCol = col, bestRow = row;
        for (int r = 0; r < rows; ++r)
          for (int c = 0; c <= maxCols - n; ++c) {
            double dx = (c - col) * cellWidth, dy = (r - row) * cellHeight;
            double d = dx * dx + dy * dy;
            bool better = d < best - 1e-9 ||
                          (d < best + 1e-9 && (r > bestRow || (r == bestRow && c > bestCol)));
            if (better && occupancy.free(c, r, n)) {
              best = d;
              bestCol = c;
              bestRow = r;
            }
          }
        if (best == std::numeric_limits<double>::infinity()) continue;  // no room anywhere
        col = bestCol;
        row = bestRow;
      }
      occupancy.take(col, row, n);
      placed.push_back({col, row, part.colour, std::move(part.text)});
    }
  return placed;
}
