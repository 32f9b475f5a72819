#include "platform/terminal/picture_cells.h"

#include <algorithm>
#include <array>
#include <optional>

#include "platform/terminal/control_sequence.h"
#include "platform/text/utf8.h"

namespace {

bool blank(const PictureCell& c) {
  return c.ch == U' ';
}

// Cells that look alike: the same glyph in the same colours, or blanks on
// the same background.
bool alike(const PictureCell& a, const PictureCell& b) {
  if (blank(a) && blank(b)) return a.bg == b.bg;
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg;
}

// The terminal's own blank: what an erase leaves where it has no bce.
bool ownBlank(const ShownCell& s) {
  return s.ch == U' ' && s.style.bg.empty() && !s.style.blink;
}

class CellWriter {
 public:
  // fill: the background the screen is cleared in first; none: the
  // terminal's own colours, as the screen comes. shown: what the terminal
  // shows, where it is not cleared at all.
  CellWriter(const PictureTerminal& terminal, std::optional<uint8_t> fill,
             const ShownGrid* shown = nullptr)
      : terminal_(terminal), fill_(fill), shown_(shown) {
    if (shown) {
      out_ += "\x1b[H";
      return;
    }
    if (!fill) return;
    CellStyle want = styleForColours(0, *fill, terminal.depth);
    want.fg.clear();
    setPen(want);
    out_ += "\x1b[2J";  // the cursor stays at the top-left
  }

  void row(const PictureRow& cells, bool last) {
    const int n = static_cast<int>(cells.size());
    for (int c = 0; c < n;) {
      if (shows(c, cells[c])) {
        skip(1, blank(cells[c]) ? std::optional<uint8_t>(cells[c].bg) : std::nullopt);
        ++c;
        continue;
      }
      int e = c;
      while (e + 1 < n && alike(cells[c], cells[e + 1]) && !shows(e + 1, cells[e + 1])) ++e;
      run(cells, c, e);
      c = e + 1;
    }
    if (shown_) return ownColoursFrom(n);
    if (!fill_) return;
    // Cleared in colour: what lies right of the row, and below the last,
    // back to the terminal's own colours.
    // The row ends in a written cell, so the cursor stands after it.
    if (n < terminal_.cols) {
      setPen(CellStyle{});
      out_ += last ? "\x1b[J" : "\x1b[K";
    } else if (last) {
      out_ += "\r\n";
      setPen(CellStyle{});
      out_ += "\x1b[J";
    }
  }

  // Below the picture, over a shown screen: from the first cell not in the
  // terminal's own colours to the screen's end, erased. The cursor stands at
  // the end of the picture's last row, or at the top-left with none.
  void ownColoursBelow(bool afterRow) {
    const int rows = static_cast<int>(shown_->size());
    for (int r = row_ + (afterRow ? 1 : 0); r < rows; ++r) {
      const std::vector<ShownCell>& cells = (*shown_)[r];
      auto first = std::find_if_not(cells.begin(), cells.end(), ownBlank);
      if (first == cells.end()) continue;
      moveOn();
      setPen(CellStyle{});
      out_ += cup(static_cast<int>(first - cells.begin()) + 1, r + 1) + "\x1b[J";
      return;
    }
  }

  void nextRow() {
    out_ += "\r\n";
    ++row_;
    skip_ = 0;
  }

  std::string finish() {
    out_ += "\x1b[0m";
    return std::move(out_);
  }

 private:
  // The run of like cells from c to e.
  void run(const PictureRow& cells, int c, int e) {
    const PictureCell& cell = cells[c];
    const int count = e - c + 1;
    const TerminalCapabilities& caps = terminal_.capabilities;
    // A row ends in a written cell: a terminal that keeps a line as long as
    // its last character (tmux) reports the cells erased after it without
    // their colour.
    const bool last = e + 1 == static_cast<int>(cells.size());
    if (blank(cell) && fill_ == cell.bg && !last) {
      skip(count, cell.bg);
      return;
    }
    CellStyle want = styleForColours(cell.fg, cell.bg, terminal_.depth);
    if (blank(cell)) {
      // A blank keeps the pen's foreground, or takes that of the glyph after
      // it on the same background.
      const CellStyle* fore = pen_ ? &*pen_ : nullptr;
      CellStyle then;
      if (e + 1 < static_cast<int>(cells.size()) && cells[e + 1].bg == cell.bg) {
        then = styleForColours(cells[e + 1].fg, cell.bg, terminal_.depth);
        fore = &then;
      }
      if (fore) want = blankStyle(want, *fore);
    }
    std::string glyph;
    appendUtf8(glyph, cell.ch);
    enum class Way { Write, Repeat, Erase } way = Way::Write;
    size_t best = glyph.size() * count;
    auto consider = [&](Way w, size_t cost) {
      if (cost < best) best = cost, way = w;
    };
    if (caps.rep && glyph.size() == 1 && count > 1)
      consider(Way::Repeat, 1 + csi(count - 1, 'b').size());
    if (blank(cell) && caps.bce && caps.ech && !last)
      consider(Way::Erase, csi(count, 'X').size() + csi(count, 'C').size());
    moveOn();
    // Blanks on the pen's background need no SGR.
    if (!(blank(cell) && pen_ && pen_->bg == want.bg)) setPen(want);
    switch (way) {
      case Way::Write:
        for (int k = 0; k < count; ++k) out_ += glyph;
        break;
      case Way::Repeat:
        out_ += glyph + csi(count - 1, 'b');
        break;
      case Way::Erase:
        out_ += csi(count, 'X');  // the cursor stays
        skip(count, cell.bg);
        break;
    }
  }

  // Whether the terminal shows the cell at column c of this row already.
  bool shows(int c, const PictureCell& cell) const {
    if (!shown_ || row_ >= static_cast<int>(shown_->size()) ||
        c >= static_cast<int>((*shown_)[row_].size()))
      return false;
    const ShownCell& s = (*shown_)[row_][c];
    const CellStyle want = styleForColours(cell.fg, cell.bg, terminal_.depth);
    if (blank(cell)) return s.ch == U' ' && s.style.bg == want.bg && !s.style.blink;
    return s.ch == cell.ch && s.style == want;
  }

  // Over a shown screen: the cells of this row from column `from` on, in
  // the terminal's own colours, erased where they are not already.
  void ownColoursFrom(int from) {
    if (row_ >= static_cast<int>(shown_->size())) return;
    const std::vector<ShownCell>& cells = (*shown_)[row_];
    const int n = static_cast<int>(cells.size());
    int first = from;
    while (first < n && ownBlank(cells[first])) ++first;
    if (first == n) return;
    skip(first - from, std::nullopt);
    moveOn();
    setPen(CellStyle{});
    if (terminal_.capabilities.el)
      out_ += "\x1b[K";
    else
      out_.append(n - first, ' ');
  }

  // Cells that show right already, on background bg (none: a glyph), to be
  // passed.
  void skip(int count, std::optional<uint8_t> bg) {
    if (skip_ == 0) skipBg_ = bg;
    if (skipBg_ != bg) skipBg_.reset();
    skip_ += count;
  }

  // Past the cells skipped: written again as blanks where that is shorter
  // and the pen has their background, else moved over.
  void moveOn() {
    if (skip_ == 0) return;
    std::string move = csi(skip_, 'C');
    bool blanks = skipBg_ && pen_ && pen_->bg == styleForColours(0, *skipBg_, terminal_.depth).bg;
    if (blanks && static_cast<size_t>(skip_) < move.size())
      out_.append(skip_, ' ');
    else
      out_ += move;
    skip_ = 0;
  }

  // An empty colour is the terminal's own: reached by a reset, as is any
  // state where the terminal's is not known yet.
  void setPen(const CellStyle& want) {
    if (pen_ && *pen_ == want) return;
    bool reset =
        !pen_ || (want.fg.empty() && !pen_->fg.empty()) || (want.bg.empty() && !pen_->bg.empty());
    std::string params = sgrParams(reset ? CellStyle{} : *pen_, want);
    if (reset) params = params.empty() ? "0" : "0;" + params;
    out_ += "\x1b[" + params + 'm';
    pen_ = want;
  }

  const PictureTerminal& terminal_;
  std::optional<uint8_t> fill_;
  const ShownGrid* shown_;
  int row_ = 0;  // the row being written, from 0
  std::string out_;
  std::optional<CellStyle> pen_;
  int skip_ = 0;
  std::optional<uint8_t> skipBg_;
};

}  // namespace

std::string writePictureCells(const std::vector<PictureRow>& rows,
                              const PictureTerminal& terminal) {
  auto write = [&](std::optional<uint8_t> fill) {
    CellWriter writer(terminal, fill);
    for (size_t r = 0; r < rows.size(); ++r) {
      if (r > 0) writer.nextRow();
      writer.row(rows[r], r + 1 == rows.size());
    }
    return writer.finish();
  };
  std::string plain = write(std::nullopt);
  const TerminalCapabilities& caps = terminal.capabilities;
  if (!caps.bce || !caps.el || rows.empty()) return plain;
  // The screen cleared in the commonest blank colour; the cells right of
  // the rows and below the last go back to the terminal's own colours by
  // erases, which need a row free below where the last reaches the edge.
  if (static_cast<int>(rows.back().size()) >= terminal.cols &&
      static_cast<int>(rows.size()) >= terminal.rows)
    return plain;
  std::array<int, 16> count{};
  for (const PictureRow& row : rows)
    for (const PictureCell& c : row)
      if (blank(c)) ++count[c.bg];
  auto commonest = std::max_element(count.begin(), count.end());
  if (*commonest == 0) return plain;
  std::string filled = write(static_cast<uint8_t>(commonest - count.begin()));
  return filled.size() < plain.size() ? filled : plain;
}

std::string writePictureCellsOver(const std::vector<PictureRow>& rows,
                                  const PictureTerminal& terminal, const ShownGrid& shown) {
  CellWriter writer(terminal, std::nullopt, &shown);
  for (size_t r = 0; r < rows.size() && r < shown.size(); ++r) {
    if (r > 0) writer.nextRow();
    writer.row(rows[r], r + 1 == rows.size());
  }
  writer.ownColoursBelow(!rows.empty());
  return writer.finish();
}
