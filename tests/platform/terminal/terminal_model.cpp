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
bool blankGlyph(const std::string& g) {
  return g == " " || g == "\u00A0";
}
}  // namespace

bool looksAlike(const ModelCell& a, const ModelCell& b) {
  if (blankGlyph(a.glyph) && blankGlyph(b.glyph))
    return a.style.bg == b.style.bg && a.style.blink == b.style.blink;
  return a == b;
}

TerminalModel::TerminalModel(const TerminalCapabilities& capabilities) : caps_(capabilities) {
  for (auto& row : cells_) row.fill(ModelCell{});
}

void TerminalModel::fault(std::string what) {
  faults_.push_back(std::move(what));
}

// An erased cell: blank, in the current background where the terminal
// erases in colour, else in the terminal's default colours.
ModelCell TerminalModel::blank() const {
  ModelCell c;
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
  std::vector<std::string> p = split(params);
  for (size_t i = 0; i < p.size(); ++i) {
    int n = number(p, i, 0);
    auto colour = [&](std::string& target) {
      std::string v = p[i];
      int kind = number(p, i + 1, 0);
      int take = kind == 2 ? 4 : 2;
      for (int k = 1; k <= take && i + 1 < p.size(); ++k) v += ";" + p[++i];
      target = v;
    };
    if (n == 0)
      style_ = CellStyle{};
    else if (n == 1)
      style_.bold = true;
    else if (n == 22)
      style_.bold = false;
    else if (n == 5)
      style_.blink = true;
    else if (n == 25)
      style_.blink = false;
    else if (n == 38)
      colour(style_.fg);
    else if (n == 48)
      colour(style_.bg);
    else if (n == 39)
      style_.fg.clear();
    else if (n == 49)
      style_.bg.clear();
    else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97))
      style_.fg = p[i];
    else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107))
      style_.bg = p[i];
    else
      fault("SGR " + p[i]);
  }
}

void TerminalModel::csi(std::string_view params, char final) {
  const std::string repeated = lastGlyph_;
  lastGlyph_.clear();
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
      if (repeated.empty()) return fault("REP after no character");
      if (repeated.size() > 1) return fault("REP of a character beyond ASCII");
      for (int n = std::max(number(p, 0, 1), 1); n > 0; --n) put(repeated);
      lastGlyph_.clear();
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

void TerminalModel::put(const std::string& glyph) {
  cells_[row_ - 1][col_ - 1] = ModelCell{glyph, style_};
  if (col_ < kScreenCols) ++col_;  // autowrap off: the last column holds
  lastGlyph_ = glyph;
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
      lastGlyph_.clear();
      reverseIndex();
      i += 2;
    } else if (b < 0x20 || b == 0x7F) {
      lastGlyph_.clear();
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
      size_t len = utf8SequenceLength(b);
      if (len == 0 || i + len > bytes.size()) {
        fault("a bad UTF-8 byte");
        ++i;
        continue;
      }
      put(std::string(bytes.substr(i, len)));
      i += len;
    }
  }
}

ModelCell expectedCell(const TextScreen& s, int col, int row, ColourDepth depth) {
  ModelCell c;
  c.glyph.clear();
  appendUtf8(c.glyph, kCp866ToUnicode[s.charAt(col, row)]);
  c.style = styleFor(s.attrAt(col, row), depth);
  return c;
}

std::string firstDifference(const TerminalModel& term, const TextScreen& s, ColourDepth depth) {
  for (int r = 1; r <= kScreenRows; ++r)
    for (int c = 1; c <= kScreenCols; ++c)
      if (!looksAlike(term.at(c, r), expectedCell(s, c, r, depth)))
        return "cell " + std::to_string(c) + "," + std::to_string(r) + " shows '" +
               term.at(c, r).glyph + "' fg " + term.at(c, r).style.fg + " bg " +
               term.at(c, r).style.bg + (term.at(c, r).style.blink ? " blinking" : "");
  return "";
}
