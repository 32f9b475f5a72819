/*
 * Turns the escape-coded text of a tmux pane into a grid of styled cells, and reads rows of that
 * grid back as UTF-8. One pass carries a running style that SGR codes change and characters copy
 * into their cells. Text past the requested size is dropped.
 */
#include "terminal_cells.h"

#include "platform/text/utf8.h"

std::string TermScreen::text(int row) const {
  std::string out;
  for (const TermCell& c : cells[row - 1]) appendUtf8(out, c.ch);
  return out;
}

std::string TermScreen::text(int col, int row, int count) const {
  std::string out;
  for (int c = col; c < col + count && c <= cols; ++c) appendUtf8(out, at(c, row).ch);
  return out;
}

TermScreen parseCapture(std::string_view capture, int cols, int rows) {
  TermScreen screen;
  screen.cols = cols;
  screen.rows = rows;
  screen.cells.assign(rows, std::vector<TermCell>(cols));
  TermStyle style;  // tmux carries the SGR state from one line to the next
  size_t row = 0, col = 0, i = 0;
  while (i < capture.size() && row < static_cast<size_t>(rows)) {
    char c = capture[i];
    if (c == '\n') {
      ++row;
      col = 0;
      ++i;
    } else if (c == '\x1b') {
      ++i;
      if (i < capture.size() && capture[i] == '[') {
        // Parameters run up to a final byte in 0x40-0x7E; only a final 'm' changes the style,
        // other sequences are skipped.
        size_t start = ++i;
        while (i < capture.size() && (capture[i] < 0x40 || capture[i] > 0x7E)) ++i;
        if (i < capture.size() && capture[i] == 'm')
          applySgr(style, capture.substr(start, i - start));
        ++i;
      } else {
        ++i;  // a two-byte escape; nothing of the cells
      }
    } else {
      char32_t ch = decodeUtf8Lenient(capture, i);
      if (col < static_cast<size_t>(cols)) screen.cells[row][col++] = {ch, style};
    }
  }
  return screen;
}
