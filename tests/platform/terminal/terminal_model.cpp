#include "platform/terminal/terminal_model.h"

#include <algorithm>
#include <cstdlib>

#include "platform/cp866.h"
#include "platform/utf8.h"

namespace {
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
int number(const std::vector<std::string>& p, size_t i, int fallback) {
  return i < p.size() && !p[i].empty() ? std::atoi(p[i].c_str()) : fallback;
}
bool isBlank(char32_t ch) {
  return ch == U' ' || ch == U'\u00A0';
}
}  // namespace

bool looksAlike(const TermCell& a, const TermCell& b) {
  if (isBlank(a.ch) && isBlank(b.ch))
    return a.style.bg == b.style.bg && a.style.blink == b.style.blink;
  return a == b;
}

TerminalModel::TerminalModel(const TerminalCapabilities& capabilities) : caps_(capabilities) {
  for (auto& row : cells_) row.fill(TermCell{});
}

void TerminalModel::fault(std::string what) {
  faults_.push_back(std::move(what));
}

// An erased cell: blank, in the current background where the terminal
// erases in colour, else in the terminal's default colours.
TermCell TerminalModel::blank() const {
  TermCell c;
  if (caps_.bce) c.style.bg = style_.bg;
  return c;
}

void TerminalModel::erase(int row, int from, int to) {
  for (int col = std::max(from, 1); col <= std::min(to, kScreenCols); ++col)
    cells_[row - 1][col - 1] = blank();
}

void TerminalModel::scroll(int top, int bottom, int by) {
  if (by > 0) {
    for (int r = top; r < bottom; ++r) cells_[r - 1] = cells_[r];
    cells_[bottom - 1].fill(blank());
  } else {
    for (int r = bottom; r > top; --r) cells_[r - 1] = cells_[r - 2];
    cells_[top - 1].fill(blank());
  }
}

void TerminalModel::lineFeed() {
  if (row_ == bottom_)
    scroll(top_, bottom_, 1);
  else if (row_ < kScreenRows)
    ++row_;
}

void TerminalModel::reverseIndex() {
  if (row_ == top_)
    scroll(top_, bottom_, -1);
  else if (row_ > 1)
    --row_;
}

void TerminalModel::sgr(std::string_view params) {
  for (int code : applySgr(style_, params)) fault("SGR " + std::to_string(code));
  // Dim, underline, reverse and the like: nothing on the PC's screen asks for them.
  if (style_.other) fault("SGR " + std::string(params));
}

void TerminalModel::csi(std::string_view params, char final) {
  const char32_t repeated = lastChar_;
  lastChar_ = 0;
  if (!params.empty() && params[0] == '?') return;                      // modes
  if (!params.empty() && params.back() == ' ' && final == 'q') return;  // cursor shape
  std::vector<std::string> p = split(params);
  switch (final) {
    case 'H':
    case 'f':
      row_ = std::clamp(number(p, 0, 1), 1, kScreenRows);
      col_ = std::clamp(number(p, 1, 1), 1, kScreenCols);
      break;
    case 'G':
      col_ = std::clamp(number(p, 0, 1), 1, kScreenCols);
      break;
    case 'C':
      col_ = std::min(col_ + std::max(number(p, 0, 1), 1), kScreenCols);
      break;
    case 'J':
      switch (number(p, 0, 0)) {
        case 0:
          erase(row_, col_, kScreenCols);
          for (int r = row_ + 1; r <= kScreenRows; ++r) erase(r, 1, kScreenCols);
          break;
        case 1:
          for (int r = 1; r < row_; ++r) erase(r, 1, kScreenCols);
          erase(row_, 1, col_);
          break;
        case 2:
          for (int r = 1; r <= kScreenRows; ++r) erase(r, 1, kScreenCols);
          break;
        default:
          fault("ED " + std::string(params));
      }
      break;
    case 'K':
      if (!caps_.el) return fault("EL without el");
      if (number(p, 0, 0) != 0) return fault("EL " + std::string(params));
      erase(row_, col_, kScreenCols);
      break;
    case 'X':
      if (!caps_.ech) return fault("ECH without ech");
      erase(row_, col_, col_ + std::max(number(p, 0, 1), 1) - 1);
      break;
    case 'b':
      if (!caps_.rep) return fault("REP without rep");
      if (!repeated) return fault("REP after no character");
      if (repeated > 0x7F) return fault("REP of a character beyond ASCII");
      for (int n = std::max(number(p, 0, 1), 1); n > 0; --n) put(repeated);
      lastChar_ = 0;
      break;
    case 'm':
      sgr(params);
      break;
    case 't':
      if (number(p, 0, 0) == 16 && answers_.cellPixels)
        replies_ += "\x1b[6;" + std::to_string(answers_.cellPixels->second) + ';' +
                    std::to_string(answers_.cellPixels->first) + 't';
      if (number(p, 0, 0) == 14 && answers_.windowPixels)
        replies_ += "\x1b[4;" + std::to_string(answers_.windowPixels->second) + ';' +
                    std::to_string(answers_.windowPixels->first) + 't';
      break;
    case 'c':
      if (answers_.deviceAttributes) replies_ += "\x1b[?62;4c";
      break;
    case 'r':
      top_ = number(p, 0, 1);
      bottom_ = number(p, 1, kScreenRows);
      row_ = col_ = 1;
      break;
    default:
      fault("CSI " + std::string(params) + final);
  }
}

void TerminalModel::put(char32_t ch) {
  cells_[row_ - 1][col_ - 1] = TermCell{ch, style_};
  if (col_ < kScreenCols) ++col_;  // autowrap off: the last column holds
  lastChar_ = ch;
}

void TerminalModel::feed(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    unsigned char b = bytes[i];
    if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      size_t j = i + 2;
      while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E && bytes[j] != '[')) ++j;
      if (j == bytes.size()) {
        fault("a cut CSI");
        return;
      }
      csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
      i = j + 1;
    } else if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
      lastChar_ = 0;
      reverseIndex();
      i += 2;
    } else if (b < 0x20 || b == 0x7F) {
      lastChar_ = 0;
      if (b == '\r')
        col_ = 1;
      else if (b == '\n')
        lineFeed();
      else if (b == '\b')
        col_ = std::max(col_ - 1, 1);
      else
        fault("control " + std::to_string(b));
      ++i;
    } else {
      Utf8Char d = decodeUtf8(bytes.substr(i));
      if (d.status != Utf8Status::Ok) {
        fault("a bad UTF-8 byte");
        ++i;
        continue;
      }
      put(d.c);
      i += d.length;
    }
  }
}

TermCell expectedCell(const TextScreen& s, int col, int row, ColourDepth depth) {
  // The style as the terminal reads the sequence the program means to send.
  CellStyle sent = styleFor(s.attrAt(col, row), depth);
  TermCell c{kCp866ToUnicode[s.charAt(col, row)], {}};
  applySgr(c.style, sent.fg + ";" + sent.bg + (sent.bold ? ";1" : "") + (sent.blink ? ";5" : ""));
  return c;
}

std::string firstDifference(const TerminalModel& term, const TextScreen& s, ColourDepth depth) {
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c)
      if (!looksAlike(term.at(c, r), expectedCell(s, c, r, depth))) {
        std::string shown;
        appendUtf8(shown, term.at(c, r).ch);
        return "cell " + std::to_string(c) + "," + std::to_string(r) + " shows '" + shown + "' " +
               term.at(c, r).style.describe();
      }
  return "";
}
