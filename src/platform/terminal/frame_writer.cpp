#include "platform/terminal/frame_writer.h"

#include <algorithm>

#include "platform/cp866.h"
#include "platform/terminal/utf8.h"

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
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      if (!whole && sameCell(*last_, next, col, row)) continue;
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
  return out;
}
