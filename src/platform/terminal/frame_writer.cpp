#include "platform/terminal/frame_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/cp866.h"
#include "platform/utf8.h"

namespace {

std::string cup(int col, int row) {
  if (col == 1) return row == 1 ? "\x1b[H" : "\x1b[" + std::to_string(row) + "H";
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}

std::string cha(int col) {
  return col == 1 ? "\r" : "\x1b[" + std::to_string(col) + 'G';
}

// Only the parts that differ, so a change of colour alone costs one number.
std::string sgrChange(const CellStyle& from, const CellStyle& to) {
  std::string params;
  auto add = [&](std::string_view p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  if (from.bold != to.bold) add(to.bold ? "1" : "22");
  if (from.blink != to.blink) add(to.blink ? "5" : "25");
  if (from.fg != to.fg) add(to.fg);
  if (from.bg != to.bg) add(to.bg);
  return params.empty() ? std::string() : "\x1b[" + params + 'm';
}

bool sameCell(const TextScreen& a, const TextScreen& b, int col, int row) {
  return a.charAt(col, row) == b.charAt(col, row) && a.attrAt(col, row) == b.attrAt(col, row);
}

bool sameRow(const TextScreen& a, int rowA, const TextScreen& b, int rowB) {
  return std::memcmp(&a.memory[TextScreen::offset(1, rowA)], &b.memory[TextScreen::offset(1, rowB)],
                     kScreenCols * 2) == 0;
}

void copyRow(TextScreen& s, int from, int to) {
  std::memcpy(&s.memory[TextScreen::offset(1, to)], &s.memory[TextScreen::offset(1, from)],
              kScreenCols * 2);
}

// A scroll pays when it saves rewriting at least this many changed rows.
constexpr int kMinScrolledRows = 3;

}  // namespace

FrameWriter::FrameWriter(const FrameWriterOptions& options) : options_(options) {
  for (int i = 0; i < 256; ++i) {
    styles_[i] = styleFor(static_cast<uint8_t>(i), options.depth);
    appendUtf8(glyphs_[i], kCp866ToUnicode[i]);
  }
}

void FrameWriter::moveTo(std::string& out, const TextScreen& next, int col, int row) {
  if (colKnown_ && rowKnown_ && col_ == col && row_ == row) return;
  std::string best = cup(col, row);
  if (rowKnown_ && row_ == row) {
    std::string across = cha(col);
    if (across.size() < best.size()) best = across;
    // Writing the unchanged cells between again, when they need no SGR.
    if (colKnown_ && col > col_) {
      std::string over;
      for (int c = col_; c < col && over.size() < best.size(); ++c) {
        if (!(styles_[next.attrAt(c, row)] == style_)) {
          over = best;
          break;
        }
        over += glyphs_[next.charAt(c, row)];
      }
      if (over.size() < best.size()) best = over;
    }
  } else if (rowKnown_ && row == row_ + 1 && col == 1) {
    best = "\r\n";
  }
  out += best;
  col_ = col;
  row_ = row;
  colKnown_ = rowKnown_ = true;
}

void FrameWriter::setStyle(std::string& out, const CellStyle& style) {
  out += sgrChange(style_, style);
  style_ = style;
}

void FrameWriter::putCell(std::string& out, const TextScreen& next, int col, int row) {
  moveTo(out, next, col, row);
  setStyle(out, styles_[next.attrAt(col, row)]);
  out += glyphs_[next.charAt(col, row)];
  // Past the last column the cursor stays or moves on, as wide as the
  // terminal is; it never wraps, autowrap being off.
  if (col < kScreenCols)
    col_ = col + 1;
  else
    colKnown_ = false;
}

// Rows that moved one up or one down since the last frame, as a list
// scrolls, are shifted by the terminal inside a scroll region; then only the
// row that came in needs writing.
void FrameWriter::scrollMovedRows(std::string& out, const TextScreen& next) {
  struct Run {
    int first = 0, last = 0, shift = 0, changed = 0;
  } best;
  for (int shift : {1, -1}) {  // new row r shows old row r + shift
    for (int r = 1; r <= kScreenRows;) {
      auto moved = [&](int row) {
        int from = row + shift;
        return from >= 1 && from <= kScreenRows && sameRow(next, row, *last_, from);
      };
      if (!moved(r)) {
        ++r;
        continue;
      }
      Run run{r, r, shift, 0};
      for (; r <= kScreenRows && moved(r); ++r) {
        run.last = r;
        if (!sameRow(next, r, *last_, r)) ++run.changed;
      }
      // Rows alike before and after (blank ones) gain nothing from the
      // shift; at the run's ends they would only widen the region.
      auto unchanged = [&](int row) { return sameRow(next, row, *last_, row); };
      while (run.first < run.last && unchanged(run.first)) ++run.first;
      while (run.last > run.first && unchanged(run.last)) --run.last;
      if (run.changed > best.changed) best = run;
    }
  }
  if (best.changed < kMinScrolledRows) return;

  const bool up = best.shift > 0;
  const int top = up ? best.first : best.first - 1;
  const int bottom = up ? best.last + 1 : best.last;
  if (cursorShown_) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  // Setting the region homes the cursor; LF at its bottom or RI at its top
  // scrolls it; the full-screen region comes back at the end.
  out += "\x1b[" + std::to_string(top) + ';' + std::to_string(bottom) + 'r';
  out += up ? cup(1, bottom) + "\n" : cup(1, top) + "\x1bM";
  out += "\x1b[r";
  colKnown_ = rowKnown_ = false;

  if (up) {
    for (int r = top; r < bottom; ++r) copyRow(*last_, r + 1, r);
  } else {
    for (int r = bottom; r > top; --r) copyRow(*last_, r - 1, r);
  }
  rowUnknown_[up ? bottom : top] = true;
}

std::string FrameWriter::render(const TextScreen& next) {
  std::string out;
  bool whole = !last_;
  if (whole) {
    // Autowrap off, so that the bottom-right cell cannot scroll the screen.
    out = "\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";
    style_ = CellStyle{};
    colKnown_ = rowKnown_ = false;
    cursorShown_ = false;
    shapeSet_ = false;
  } else {
    scrollMovedRows(out, next);
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      if (!whole && !rowUnknown_[row] && sameCell(*last_, next, col, row)) continue;
      // The cursor would be seen running over the cells.
      if (cursorShown_) {
        out += "\x1b[?25l";
        cursorShown_ = false;
      }
      putCell(out, next, col, row);
    }
  }
  if (next.cursorVisible()) {
    int col = std::clamp(next.cursorCol, 1, kScreenCols);
    int row = std::clamp(next.cursorRow, 1, kScreenRows);
    moveTo(out, next, col, row);
    if (!cursorShown_) {
      if (options_.cursorShape && !shapeSet_) out += "\x1b[3 q";  // blinking underline
      shapeSet_ = true;
      out += "\x1b[?25h";
      cursorShown_ = true;
    }
  } else if (cursorShown_) {
    out += "\x1b[?25l";
    cursorShown_ = false;
  }
  last_ = next;
  rowUnknown_.fill(false);
  return out;
}
