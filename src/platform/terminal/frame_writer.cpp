#include "platform/terminal/frame_writer.h"

#include <algorithm>
#include <cstring>

#include "platform/terminal/control_sequence.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

struct FrameWriter::Tables {
  std::array<CellStyle, 256> styles;    // per attribute
  std::array<std::string, 256> glyphs;  // UTF-8 per character code
};

namespace {

std::string number(int n) {
  return std::to_string(n);
}

std::string cha(int col) {
  return col == 1 ? "\r" : "\x1b[" + number(col) + 'G';
}

std::string cuf(int n) {
  return csi(n, 'C');
}

std::string ech(int n) {
  return csi(n, 'X');
}

std::string rep(int n) {
  return csi(n, 'b');
}

// Codes that draw nothing: only their background (and blink) can be seen.
bool blankCode(uint8_t code) {
  return code == 0x00 || code == ' ' || code == 0xFF;
}

// Two cells look alike: the same glyph in the same colours, or blanks on the
// same background.
bool alike(uint8_t codeA, uint8_t attrA, uint8_t codeB, uint8_t attrB) {
  if (blankCode(codeA) && blankCode(codeB)) return (attrA & 0xF0) == (attrB & 0xF0);
  return codeA == codeB && attrA == attrB;
}

// A blank an erase can make: erased cells take no blink.
bool erasable(uint8_t code, uint8_t attr) {
  return blankCode(code) && (attr & 0x80) == 0;
}

bool sameRow(const TextScreen& a, int rowA, const TextScreen& b, int rowB) {
  return std::memcmp(&a.memory[TextScreen::offset(1, rowA)], &b.memory[TextScreen::offset(1, rowB)],
                     kScreenCols * 2) == 0;
}

void copyRow(TextScreen& s, int from, int to) {
  std::memcpy(&s.memory[TextScreen::offset(1, to)], &s.memory[TextScreen::offset(1, from)],
              kScreenCols * 2);
}

void fillRow(TextScreen& s, int row, uint8_t attr) {
  for (int col = 1; col <= kScreenCols; ++col) {
    s.charAt(col, row) = ' ';
    s.attrAt(col, row) = attr;
  }
}

// The attribute of the blank an erase gives most of in rows first..last,
// weighed by background; none when the rows hold no erasable blank.
std::optional<uint8_t> commonestBlank(const TextScreen& s, int first, int last) {
  std::array<int, 256> count{};
  std::array<int, 8> byBackground{};
  for (int row = first; row <= last; ++row)
    for (int col = 1; col <= kScreenCols; ++col) {
      uint8_t attr = s.attrAt(col, row);
      if (!erasable(s.charAt(col, row), attr)) continue;
      ++count[attr];
      ++byBackground[attr >> 4];
    }
  int bg = static_cast<int>(std::max_element(byBackground.begin(), byBackground.end()) -
                            byBackground.begin());
  if (byBackground[bg] == 0) return std::nullopt;
  auto first16 = count.begin() + bg * 16;
  return static_cast<uint8_t>(std::max_element(first16, first16 + 16) - count.begin());
}

}  // namespace

FrameWriter::FrameWriter(const FrameWriterOptions& options) : options_(options) {
  auto tables = std::make_shared<Tables>();
  for (int i = 0; i < 256; ++i) {
    tables->styles[i] = styleFor(static_cast<uint8_t>(i), options.depth);
    appendUtf8(tables->glyphs[i], kCp866ToUnicode[i]);
  }
  tables_ = std::move(tables);
  resize(options.cols, options.rows);
}

void FrameWriter::resize(int cols, int rows) {
  options_.cols = cols;
  options_.rows = rows;
  left_ = std::max(0, (cols - kScreenCols) / 2);
  top_ = std::max(0, (rows - kScreenRows) / 2);
  invalidate();
}

std::optional<ShownGrid> FrameWriter::shown() const {
  if (!last_ || options_.cols < kScreenCols || options_.rows < kScreenRows ||
      std::find(unknown_.begin(), unknown_.end(), true) != unknown_.end())
    return std::nullopt;
  // Around the screen, black blanks.
  const ShownCell margin{U' ', tables_->styles[0x00]};
  ShownGrid grid(options_.rows, std::vector<ShownCell>(options_.cols, margin));
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) {
      uint8_t code = last_->charAt(col, row), attr = last_->attrAt(col, row);
      grid[top_ + row - 1][left_ + col - 1] = {blankCode(code) ? U' ' : kCp866ToUnicode[code],
                                               tables_->styles[attr]};
    }
  return grid;
}

bool FrameWriter::changed(const TextScreen& next, int col, int row) const {
  if (unknown_[(row - 1) * kScreenCols + col - 1]) return true;
  return !alike(last_->charAt(col, row), last_->attrAt(col, row), next.charAt(col, row),
                next.attrAt(col, row));
}

void FrameWriter::markDrawn(const TextScreen& next, int from, int to, int row) {
  for (int col = from; col <= to; ++col) {
    last_->charAt(col, row) = next.charAt(col, row);
    last_->attrAt(col, row) = next.attrAt(col, row);
    unknown_[(row - 1) * kScreenCols + col - 1] = false;
  }
}

bool FrameWriter::styleFits(uint8_t code, uint8_t attr) const {
  const CellStyle& want = tables_->styles[attr];
  if (blankCode(code)) return style_.bg == want.bg && style_.blink == want.blink;
  return style_ == want;
}

void FrameWriter::setStyleFor(std::string& out, uint8_t code, uint8_t attr, const CellStyle* then) {
  if (styleFits(code, attr)) return;
  // A blank keeps the foreground the terminal has, or takes that of the
  // glyph drawn after it on the same background.
  CellStyle want = blankCode(code) ? blankStyle(tables_->styles[attr], then ? *then : style_)
                                   : tables_->styles[attr];
  out += "\x1b[" + sgrParams(style_, want) + 'm';
  style_ = want;
}

void FrameWriter::hideCursor(std::string& out) {
  // The cursor would be seen running over the cells.
  if (cursorShown_) out += "\x1b[?25l";
  cursorShown_ = false;
}

// The cheapest way along row from the known column to col.
std::string FrameWriter::across(const TextScreen& next, int row, int col) const {
  if (col == col_) return "";
  std::string best = cha(col + left_);
  auto consider = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  if (col > col_) {
    consider(cuf(col - col_));
    // Writing the cells between again, when they show right and need no SGR.
    std::string over;
    for (int c = col_; c < col && over.size() < best.size(); ++c) {
      uint8_t code = next.charAt(c, row);
      if (changed(next, c, row) || !styleFits(code, next.attrAt(c, row))) return best;
      over += tables_->glyphs[code];
    }
    consider(over);
  } else if (col == col_ - 1) {
    consider("\b");
  }
  return best;
}

void FrameWriter::moveTo(std::string& out, const TextScreen& next, int col, int row) {
  if (colKnown_ && rowKnown_ && col_ == col && row_ == row) return;
  std::string best = cup(col + left_, row + top_);
  auto consider = [&](std::string s) {
    if (s.size() < best.size()) best = std::move(s);
  };
  // LF keeps the column (no output processing), and never scrolls here: the
  // region is the whole terminal and the cursor above the screen's last row.
  if (rowKnown_ && (row == row_ || row == row_ + 1)) {
    std::string down = row == row_ ? "" : "\n";
    consider(col + left_ == 1 ? "\r" + down : down + cha(col + left_));
    if (colKnown_) consider(down + across(next, row, col));
  }
  out += best;
  col_ = col;
  row_ = row;
  colKnown_ = rowKnown_ = true;
}

// The run of cells from col that look like it, drawn one of three ways:
// erased (a blank run, where the terminal erases in colour), the glyph
// repeated, or written out. Returns the column after the cells drawn.
int FrameWriter::drawRun(std::string& out, const TextScreen& next, int col, int row) {
  const TerminalCapabilities& caps = options_.capabilities;
  const uint8_t code = next.charAt(col, row), attr = next.attrAt(col, row);
  const std::string& glyph = tables_->glyphs[code];
  // The run's end, the last cell in it that needs drawing, and the last
  // before a gap of unchanged cells dearer to write again than to jump.
  int end = col, last = col, near = col;
  for (int c = col + 1; c <= kScreenCols; ++c) {
    if (!alike(code, attr, next.charAt(c, row), next.attrAt(c, row))) break;
    end = c;
    if (!changed(next, c, row)) continue;
    if (near == last && static_cast<size_t>(c - last - 1) * glyph.size() <= 4) near = c;
    last = c;
  }
  auto nextChange = [&](int from) {
    for (int c = from; c <= kScreenCols; ++c)
      if (changed(next, c, row)) return c;
    return 0;
  };
  // What moving on from `from` to the next cell to draw costs, roughly.
  auto moveOn = [&](int from, int after) -> size_t {
    if (after == 0 || after == from) return 0;
    return std::min({cha(after + left_).size(), cuf(after - from).size(),
                     static_cast<size_t>(after - from) * glyph.size()});
  };

  const int n = last - col + 1;
  const int afterRun = nextChange(last + 1);
  size_t plainCost =
      glyph.size() * static_cast<size_t>(near - col + 1) + moveOn(near + 1, nextChange(near + 1));
  enum class Way { Plain, Erase, Repeat } way = Way::Plain;
  std::string sequence;
  size_t best = plainCost;
  // terminfo's repeat takes one byte, and terminals keep to that: some
  // repeat no character beyond ASCII.
  if (caps.rep && n > 1 && glyph.size() == 1) {
    std::string r = rep(n - 1);
    size_t cost = glyph.size() + r.size() + moveOn(last + 1, afterRun);
    if (cost < best) best = cost, way = Way::Repeat, sequence = std::move(r);
  }
  int erasedTo = last;
  if (caps.bce && erasable(code, attr)) {
    if (caps.el && end == kScreenCols && options_.cols == kScreenCols) {
      if (3 < best) best = 3, way = Way::Erase, sequence = "\x1b[K", erasedTo = kScreenCols;
    } else if (caps.ech) {
      std::string e = ech(n);
      size_t cost = e.size() + moveOn(col, afterRun);
      if (cost < best) best = cost, way = Way::Erase, sequence = std::move(e);
    }
  }

  // The next glyph drawn after the run, when it shares the run's background.
  const CellStyle* then = nullptr;
  for (int c = end + 1; c <= kScreenCols && blankCode(code); ++c) {
    uint8_t a = next.attrAt(c, row);
    if (!changed(next, c, row)) continue;
    if (!blankCode(next.charAt(c, row)) && (a & 0xF0) == (attr & 0xF0)) then = &tables_->styles[a];
    break;
  }
  moveTo(out, next, col, row);
  setStyleFor(out, code, attr, then);
  int drawnTo = way == Way::Plain ? near : way == Way::Erase ? erasedTo : last;
  if (way == Way::Erase) {
    out += sequence;  // the cursor stays
  } else {
    out += glyph;
    if (way == Way::Repeat)
      out += sequence;
    else
      for (int c = col + 1; c <= drawnTo; ++c) out += glyph;
    // Past the last column the cursor stays or moves on, as wide as the
    // terminal is; it never wraps, autowrap being off.
    if (drawnTo < kScreenCols)
      col_ = drawnTo + 1;
    else
      colKnown_ = false;
  }
  markDrawn(next, col, drawnTo, row);
  return drawnTo + 1;
}

void FrameWriter::drawChanges(std::string& out, const TextScreen& next) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols;) {
      if (!changed(next, col, row)) {
        ++col;
        continue;
      }
      hideCursor(out);
      col = drawRun(out, next, col, row);
    }
  }
}

void FrameWriter::clearWhole(std::string& out, const TextScreen& next) {
  // Autowrap off, so that the bottom-right cell cannot scroll the screen.
  out = "\x1b[?7l\x1b[?25l";
  style_ = CellStyle{};
  colKnown_ = rowKnown_ = false;
  cursorShown_ = false;
  shapeSet_ = false;
  last_ = next;
  // Where the terminal erases in colour, the clear leaves the commonest
  // background and only the other cells are written; on a larger terminal
  // black, which the screen is centred on.
  std::optional<uint8_t> fill;
  const bool margins = options_.cols > kScreenCols || options_.rows > kScreenRows;
  if (options_.capabilities.bce) fill = margins ? 0x00 : commonestBlank(next, 1, kScreenRows);
  if (!fill) {
    out += "\x1b[0m\x1b[2J";
    unknown_.fill(true);
    if (margins) paintMargins(out);
    return;
  }
  style_ = tables_->styles[*fill];
  out += "\x1b[0;" + sgrParams(CellStyle{}, style_) + "m\x1b[2J";
  for (int row = 1; row <= kScreenRows; ++row) fillRow(*last_, row, *fill);
  unknown_.fill(false);
}

// The cells around the screen, in black spaces, where the clear left the
// terminal's own colours.
void FrameWriter::paintMargins(std::string& out) {
  setStyleFor(out, ' ', 0x00);
  auto blanks = [&](int col, int row, int n) {
    if (n <= 0) return;
    out += cup(col, row);
    if (options_.capabilities.rep && n > 2)
      out += ' ' + rep(n - 1);
    else
      out.append(n, ' ');
  };
  for (int row = 1; row <= options_.rows; ++row) {
    if (row > top_ && row <= top_ + kScreenRows) {
      blanks(1, row, left_);
      blanks(left_ + kScreenCols + 1, row, options_.cols - left_ - kScreenCols);
    } else {
      blanks(1, row, options_.cols);
    }
  }
}

// Rows that moved one up or one down since the last frame, as a list
// scrolls, can be shifted by the terminal inside a scroll region; then only
// the row that came in needs writing.
std::optional<FrameWriter::Scroll> FrameWriter::findScroll(const TextScreen& next) const {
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
  if (best.changed == 0) return std::nullopt;
  const bool up = best.shift > 0;
  return Scroll{up ? best.first : best.first - 1, up ? best.last + 1 : best.last, up};
}

void FrameWriter::scroll(std::string& out, const TextScreen& next, const Scroll& s) {
  hideCursor(out);
  const int incoming = s.up ? s.bottom : s.top;
  // The row that comes in is blank: in the current background where the
  // terminal erases in colour, so that background is made the one the row
  // needs most. On a terminal wider than the screen the row brings cells of
  // the margins with it, so there it comes in black.
  std::optional<uint8_t> fill;
  if (options_.capabilities.bce) {
    if (options_.cols > kScreenCols) {
      fill = 0x00;
      setStyleFor(out, ' ', *fill);
    } else {
      fill = commonestBlank(next, incoming, incoming);
      if (fill) {
        setStyleFor(out, ' ', *fill);
      } else {
        for (int bg = 0; bg < 8 && !fill; ++bg)
          if (tables_->styles[bg << 4].bg == style_.bg) fill = static_cast<uint8_t>(bg << 4);
      }
    }
  }
  // Setting the region homes the cursor; LF at its bottom or RI at its top
  // scrolls it; the full-screen region comes back at the end.
  out += "\x1b[" + number(s.top + top_) + ';' + number(s.bottom + top_) + 'r';
  out += s.up ? cup(1, s.bottom + top_) + "\n" : cup(1, s.top + top_) + "\x1bM";
  out += "\x1b[r";
  colKnown_ = rowKnown_ = false;

  if (s.up) {
    for (int r = s.top; r < s.bottom; ++r) copyRow(*last_, r + 1, r);
  } else {
    for (int r = s.bottom; r > s.top; --r) copyRow(*last_, r - 1, r);
  }
  if (fill) {
    fillRow(*last_, incoming, *fill);
  } else {
    auto row = unknown_.begin() + (incoming - 1) * kScreenCols;
    std::fill(row, row + kScreenCols, true);
  }
}

void FrameWriter::placeCursor(std::string& out, const TextScreen& next) {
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
  } else {
    hideCursor(out);
  }
}

std::string FrameWriter::render(const TextScreen& next) {
  std::string out;
  std::optional<Scroll> shift;
  if (!last_)
    clearWhole(out, next);
  else if (options_.cols <= kScreenCols || options_.capabilities.bce)
    shift = findScroll(next);  // elsewhere the row coming in would bring margins not black
  if (shift) {
    // The shift pays only when it and what is left to draw cost less than
    // drawing the changes without it.
    FrameWriter plain = *this;
    std::string without;
    plain.drawChanges(without, next);
    plain.placeCursor(without, next);
    scroll(out, next, *shift);
    drawChanges(out, next);
    placeCursor(out, next);
    if (without.size() <= out.size()) {
      *this = std::move(plain);
      out = std::move(without);
    }
  } else {
    drawChanges(out, next);
    placeCursor(out, next);
  }
  last_ = next;
  unknown_.fill(false);
  return out;
}
