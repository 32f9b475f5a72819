/*
 * Plays a stream of terminal bytes into a grid of cells and compares that grid with what should be
 * on it. feed() splits the stream into text, control bytes and escape sequences. Text goes through
 * put(), and CSI sequences go through csi(), which moves the cursor, erases, scrolls or changes
 * the style. These steps share the cursor, the scroll region, the current style and the
 * pending-wrap flag. Rows and columns count from 1, and the cell vectors from 0. Unsupported input
 * adds a fault and reading goes on. expectedCell() and firstDifference() work on the finished
 * grid.
 */
#include "platform/terminal/terminal_model.h"

#include <algorithm>
#include <cstdlib>

#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

namespace {

// The end of the string counts as a separator, so the last field is kept and an empty string gives
// one empty field: "5;" becomes "5" and "".
std::vector<std::string> split(std::string_view params) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= params.size(); ++i)
    if (i == params.size() || params[i] == ';') {
      out.emplace_back(params.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

// The fallback stands in for a missing or empty field only; a written 0 comes back as 0, so
// callers that count from 1 must deal with it.
int number(const std::vector<std::string>& p, size_t i, int fallback) {
  return i < p.size() && !p[i].empty() ? std::atoi(p[i].c_str()) : fallback;
}

bool isBlank(char32_t ch) {
  return ch == U' ' || ch == U'\u00A0';
}

// The line-drawing set's characters for 0x5F-0x7E.
constexpr char32_t kLineDrawing[] = {
    U' ', U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±', U'␤', U'␋', U'┘', U'┐', U'┌', U'└', U'┼',
    U'⎺', U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤', U'┴', U'┬', U'│', U'≤', U'≥', U'π', U'≠', U'£', U'·'};
// One entry for each code from 0x5F to 0x7E, 32 in all, so that feed() can index by code minus
// 0x5F without a range check of its own.
static_assert(std::size(kLineDrawing) == 0x7F - 0x5F);

// The colour a blank shows: its background, or its foreground reversed.
const TermColour& blankColour(const TermCell& c) {
  return c.style.other & kReverse ? c.style.fg : c.style.bg;
}

std::string describe(const TermCell& c, int col, int row) {
  std::string shown;
  appendUtf8(shown, c.ch);
  return "cell " + std::to_string(col) + "," + std::to_string(row) + " shows '" + shown + "' " +
         c.style.describe();
}

}  // namespace

bool looksAlike(const TermCell& a, const TermCell& b) {
  // The text colour of a blank is left out of the comparison unless reverse makes it the visible
  // one.
  if (isBlank(a.ch) && isBlank(b.ch))
    return blankColour(a) == blankColour(b) && a.style.blink == b.style.blink &&
           (a.style.other & kUnderline) == (b.style.other & kUnderline);
  return a == b;
}

TerminalModel::TerminalModel(const TerminalCapabilities& capabilities, bool otherAttributesAllowed,
                             int cols, int rows)
    : caps_(capabilities),
      otherAllowed_(otherAttributesAllowed),
      cols_(cols),
      rows_(rows),
      cells_(rows, std::vector<TermCell>(cols)),
      bottom_(rows) {}

void TerminalModel::fault(std::string what) {
  faults_.push_back(std::move(what));
}

// Clamping keeps the cursor on the grid, which put() and erase() rely on when they index cells_.
// From row 5, CSI 99 A therefore ends on row 1.
void TerminalModel::moveTo(int col, int row) {
  col_ = std::clamp(col, 1, cols_);
  row_ = std::clamp(row, 1, rows_);
  wrapPending_ = false;
}

// An erased cell: blank, in the current background where the terminal
// erases in colour, else in the terminal's default colours.
TermCell TerminalModel::blank() const {
  TermCell c;
  // Only the background is taken over: bold, blink or underline in the current style do not reach
  // an erased cell.
  if (caps_.bce) c.style.bg = style_.bg;
  return c;
}

// Columns are clipped to the row, both ends included, but the row must already be on the screen. A
// pending wrap is dropped even when no cell is erased.
void TerminalModel::erase(int row, int from, int to) {
  wrapPending_ = false;
  for (int col = std::max(from, 1); col <= std::min(to, cols_); ++col)
    cells_[row - 1][col - 1] = blank();
}

// Positive `by` moves the rows from top to bottom up, negative moves them down; rows outside stay
// put. One row is moved per round, so callers limit `by` to the height of the region.
void TerminalModel::scroll(int top, int bottom, int by) {
  for (; by > 0; --by) {
    for (int r = top; r < bottom; ++r) cells_[r - 1] = cells_[r];
    std::ranges::fill(cells_[bottom - 1], blank());
  }
  for (; by < 0; ++by) {
    // Copied from the bottom up, so that each row is read before it is overwritten.
    for (int r = bottom; r > top; --r) cells_[r - 1] = cells_[r - 2];
    std::ranges::fill(cells_[top - 1], blank());
  }
}

void TerminalModel::lineFeed() {
  wrapPending_ = false;
  // Only the region's last row scrolls. A cursor below the region moves down and then stays on the
  // last row of the screen. The column is kept in every case.
  if (row_ == bottom_)
    scroll(top_, bottom_, 1);
  else if (row_ < rows_)
    ++row_;
}

void TerminalModel::reverseIndex() {
  wrapPending_ = false;
  if (row_ == top_)
    scroll(top_, bottom_, -1);
  else if (row_ > 1)
    --row_;
}

void TerminalModel::sgr(std::string_view params) {
  for (int code : applySgr(style_, params)) fault("SGR " + std::to_string(code));
  // Dim, underline, reverse and the like: nothing on the PC's screen asks for them.
  if (style_.other && !otherAllowed_) fault("SGR " + std::string(params));
}

void TerminalModel::privateMode(std::string_view params, bool set) {
  // The first character is the '?' that csi() has checked for. One sequence may carry several
  // modes, as in "?7;1049", and each is handled in turn.
  for (const std::string& p : split(params.substr(1))) {
    int n = std::atoi(p.c_str());
    if (n == 7) {
      autowrap_ = set;
      if (!set) wrapPending_ = false;
    } else if (n == 1049 || n == 1047 || n == 47) {
      // The other screen comes up cleared, and the first one back as it was
      // left: cleared too, here, since only one is kept.
      for (auto& row : cells_) std::ranges::fill(row, TermCell{});
    }
    // The others (cursor, keypad, mouse) change nothing on the screen.
  }
}

void TerminalModel::csi(std::string_view params, char final) {
  // Taken and cleared before anything else, so a repeat sees only a character written directly
  // before it; any other sequence in between makes the repeat a fault.
  const char32_t repeated = lastChar_;
  lastChar_ = 0;
  if (!params.empty() && params[0] == '?') {
    if (final == 'h' || final == 'l') privateMode(params, final == 'h');
    return;
  }
  if (!params.empty() && (params[0] == '>' || params[0] == '=')) return;  // keyboard options
  if (!params.empty() && params.back() == ' ' && final == 'q') return;    // cursor shape
  std::vector<std::string> p = split(params);
  // A count that is missing, 0 or negative works as 1, so CSI A and CSI 0 A both go up one row.
  const int count = std::max(number(p, 0, 1), 1);
  switch (final) {
    case 'H':
    case 'f':
      moveTo(number(p, 1, 1), number(p, 0, 1));
      break;
    case 'G':
      moveTo(number(p, 0, 1), row_);
      break;
    case 'd':
      moveTo(col_, number(p, 0, 1));
      break;
    case 'A':
      moveTo(col_, row_ - count);
      break;
    case 'B':
      moveTo(col_, row_ + count);
      break;
    case 'C':
      moveTo(col_ + count, row_);
      break;
    case 'D':
      moveTo(col_ - count, row_);
      break;
    case 'J':
      switch (number(p, 0, 0)) {
        case 0:
          // The cell under the cursor is erased too, both here and in the erase up to the cursor
          // below.
          erase(row_, col_, cols_);
          for (int r = row_ + 1; r <= rows_; ++r) erase(r, 1, cols_);
          break;
        case 1:
          for (int r = 1; r < row_; ++r) erase(r, 1, cols_);
          erase(row_, 1, col_);
          break;
        case 2:
          for (int r = 1; r <= rows_; ++r) erase(r, 1, cols_);
          break;
        default:
          fault("ED " + std::string(params));
      }
      break;
    case 'K':
      if (!caps_.el) return fault("EL without el");
      switch (number(p, 0, 0)) {
        case 0:
          erase(row_, col_, cols_);
          break;
        case 1:
          erase(row_, 1, col_);
          break;
        case 2:
          erase(row_, 1, cols_);
          break;
        default:
          fault("EL " + std::string(params));
      }
      break;
    case 'L':
    case 'M':
      // Lines inserted or deleted at the cursor, inside the scroll region.
      if (row_ >= top_ && row_ <= bottom_)
        scroll(row_, bottom_,
               final == 'M' ? std::min(count, bottom_ - row_ + 1)
                            : -std::min(count, bottom_ - row_ + 1));
      // The cursor goes to the first column even when it is outside the region and no row has
      // moved.
      moveTo(1, row_);
      break;
    case 'S':
    case 'T':
      scroll(top_, bottom_,
             final == 'S' ? std::min(count, bottom_ - top_ + 1)
                          : -std::min(count, bottom_ - top_ + 1));
      break;
    case '@':
    case 'P': {
      // Characters inserted or deleted at the cursor, the rest of the row
      // shifted.
      auto& line = cells_[row_ - 1];
      // No more than the cells from the cursor to the right edge, which keeps the iterators below
      // inside the row: at column 79 of 80, a count of 5 becomes 2.
      const int n = std::min(count, cols_ - col_ + 1);
      if (final == 'P') {
        std::move(line.begin() + col_ - 1 + n, line.end(), line.begin() + col_ - 1);
        std::fill(line.end() - n, line.end(), blank());
      } else {
        // The ranges overlap and the cells go right, so the copy has to start from the end.
        std::move_backward(line.begin() + col_ - 1, line.end() - n, line.end());
        std::fill(line.begin() + col_ - 1, line.begin() + col_ - 1 + n, blank());
      }
      wrapPending_ = false;
      break;
    }
    case 'X':
      if (!caps_.ech) return fault("ECH without ech");
      erase(row_, col_, col_ + count - 1);
      break;
    case 'b':
      if (!caps_.rep) return fault("REP without rep");
      if (!repeated) return fault("REP after no character");
      if (repeated > 0x7F) return fault("REP of a character beyond ASCII");
      // Through put(), so that repeated characters wrap and scroll as typed ones do. put() records
      // the character again, hence the reset after the loop: a second repeat straight after this
      // one is a fault.
      for (int n = count; n > 0; --n) put(repeated);
      lastChar_ = 0;
      break;
    case 'm':
      sgr(params);
      break;
    case 't':
      // The pair holds width first, but the reply gives height first: a cell 8 wide and 16 high is
      // answered with "6;16;8t".
      if (number(p, 0, 0) == 16 && answers_.cellPixels)
        replies_ += "\x1b[6;" + std::to_string(answers_.cellPixels->second) + ';' +
                    std::to_string(answers_.cellPixels->first) + 't';
      if (number(p, 0, 0) == 14 && answers_.windowPixels)
        replies_ += "\x1b[4;" + std::to_string(answers_.windowPixels->second) + ';' +
                    std::to_string(answers_.windowPixels->first) + 't';
      break;  // other window operations change nothing on the screen
    case 'c':
      if (answers_.deviceAttributes) replies_ += answers_.sixel ? "\x1b[?62;4c" : "\x1b[?62;22c";
      break;
    case 'l':
      if (number(p, 0, 0) != 4) fault("CSI " + std::string(params) + final);
      break;  // insert mode off, as it is
    case 'r':
      // Without parameters the region is the whole screen again. The cursor goes home either way.
      top_ = number(p, 0, 1);
      bottom_ = number(p, 1, rows_);
      moveTo(1, 1);
      break;
    default:
      fault("CSI " + std::string(params) + final);
  }
}

void TerminalModel::put(char32_t ch) {
  // The wrap waits for the next character. After the 80th of 80 columns the cursor is still on
  // column 80, so a carriage return or a move at that point does not cost a line.
  if (wrapPending_) {
    col_ = 1;
    lineFeed();
  }
  cells_[row_ - 1][col_ - 1] = TermCell{ch, style_};
  if (col_ < cols_)
    ++col_;
  else
    wrapPending_ = autowrap_;  // autowrap off: the last column holds
  lastChar_ = ch;
}

void TerminalModel::feed(std::string_view piece) {
  const std::string joined = std::exchange(pending_, {}) + std::string(piece);
  const std::string_view bytes = joined;
  // Keeps everything from the start of the unfinished sequence. The next call reads it again from
  // there, so nothing of it may have taken effect before the cut.
  auto cut = [&](size_t from) { pending_ = bytes.substr(from); };
  for (size_t i = 0; i < bytes.size();) {
    unsigned char b = bytes[i];
    if (b == 0x1B) {
      if (i + 1 >= bytes.size()) return cut(i);
      const char kind = bytes[i + 1];
      if (kind == '[') {
        // Parameters run up to the first byte from 0x40 to 0x7E. In ESC [ 2 ; 3 H they are "2;3"
        // and the final byte is H.
        size_t j = i + 2;
        while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
        if (j == bytes.size()) return cut(i);
        csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
        i = j + 1;
        continue;
      }
      lastChar_ = 0;
      if (kind == 'P' || kind == '_' || kind == ']' || kind == '^') {
        // A string (an image, a title) up to ST or BEL: nothing in the cells.
        size_t end = i + 2;
        // An ESC as the last byte may be half of an ST, so it does not end the string: the scan
        // runs off the end and the whole string waits for the next piece.
        while (end < bytes.size() && bytes[end] != 0x07 &&
               !(bytes[end] == 0x1B && end + 1 < bytes.size() && bytes[end + 1] == '\\'))
          ++end;
        if (end >= bytes.size()) return cut(i);
        std::string_view body = bytes.substr(i + 2, end - i - 2);
        if (kind == '_' && body.starts_with("Gi=31,") &&
            body.find("a=q") != std::string_view::npos && answers_.kittyImages)
          replies_ += "\x1b_Gi=31;OK\x1b\\";
        i = end + (bytes[end] == 0x07 ? 1 : 2);
      } else if (kind == '(' || kind == ')') {
        if (i + 2 >= bytes.size()) return cut(i);
        if (kind == '(') lineDrawing_ = bytes[i + 2] == '0';
        i += 3;
      } else {
        if (kind == 'M')
          reverseIndex();
        else if (kind == '7')
          saved_ = std::pair{col_, row_};
        else if (kind == '8' && saved_)
          moveTo(saved_->first, saved_->second);
        else if (kind != '=' && kind != '>' && kind != '8')
          fault(std::string("ESC ") + kind);
        i += 2;
      }
    } else if (b < 0x20 || b == 0x7F) {
      lastChar_ = 0;
      if (b == '\r') {
        col_ = 1;
        wrapPending_ = false;
      } else if (b == '\n') {
        lineFeed();
      } else if (b == '\b') {
        // In column 1 the clamp keeps the cursor where it is. With a wrap pending in column 80 it
        // goes to 79.
        moveTo(col_ - 1, row_);
      } else if (b != 0x07) {
        fault("control " + std::to_string(b));
      }
      ++i;
    } else {
      Utf8Char d = decodeUtf8(bytes.substr(i));
      if (d.status == Utf8Status::Incomplete) return cut(i);
      if (d.status != Utf8Status::Ok) {
        // Only one byte is skipped, so that reading picks up again at the next valid character.
        fault("a bad UTF-8 byte");
        ++i;
        continue;
      }
      // 'q' is 0x71, entry 18, '─'. put() remembers the translated character, so a repeat after it
      // is refused as beyond ASCII.
      put(lineDrawing_ && d.c >= 0x5F && d.c <= 0x7E ? kLineDrawing[d.c - 0x5F] : d.c);
      i += d.length;
    }
  }
}

TermCell expectedCell(const TextScreen& s, int col, int row, ColourDepth depth) {
  // The style as the terminal reads the sequence the program means to send.
  CellStyle sent = styleFor(s.attrAt(col, row), depth);
  TermCell c{kCp866ToUnicode[s.charAt(col, row)], {}};
  // Read by the same applySgr() as the model's own input, so both sides hold colours in the same
  // form and can be compared directly.
  applySgr(c.style, sent.fg + ";" + sent.bg + (sent.bold ? ";1" : "") + (sent.blink ? ";5" : ""));
  return c;
}

std::string firstDifference(const TerminalModel& term, const TextScreen& s, ColourDepth depth,
                            int left, int top) {
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c) {
      // at() checks no bounds: the terminal must have room for the whole PC screen after `left`
      // and `top` are added.
      const TermCell& shown = term.at(c + left, r + top);
      if (!looksAlike(shown, expectedCell(s, c, r, depth)))
        return describe(shown, c + left, r + top);
    }
  return "";
}

std::string firstDifference(const TermGrid& shown, const TermGrid& wanted) {
  // Only the first rows' widths are compared, so each grid must have rows of one length.
  if (shown.size() != wanted.size() || (!shown.empty() && shown[0].size() != wanted[0].size()))
    return "a screen of another size";
  for (size_t r = 0; r < shown.size(); ++r)
    for (size_t c = 0; c < shown[r].size(); ++c)
      if (!looksAlike(shown[r][c], wanted[r][c]))
        return describe(shown[r][c], static_cast<int>(c + 1), static_cast<int>(r + 1)) + ", not " +
               describe(wanted[r][c], static_cast<int>(c + 1), static_cast<int>(r + 1)).substr(4);
  return "";
}
