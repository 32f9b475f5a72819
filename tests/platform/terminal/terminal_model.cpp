#include "platform/terminal/terminal_model.h"

#include <cstdlib>
#include <vector>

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
}  // namespace

void TerminalModel::clear() {
  for (auto& row : cells_)
    for (auto& c : row) c = ModelCell{" ", CellStyle{}};
}

void TerminalModel::scroll(int top, int bottom, int by) {
  ModelCell blank{" ", style_};
  if (by > 0) {
    for (int r = top; r < bottom; ++r) cells_[r - 1] = cells_[r];
    cells_[bottom - 1].fill(blank);
  } else {
    for (int r = bottom; r > top; --r) cells_[r - 1] = cells_[r - 2];
    cells_[top - 1].fill(blank);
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
  }
}

void TerminalModel::csi(std::string_view params, char final) {
  if (!params.empty() && (params[0] == '?' || params.back() == ' ')) return;  // modes, shape
  std::vector<std::string> p = split(params);
  switch (final) {
    case 'H':
    case 'f':
      row_ = number(p, 0, 1);
      col_ = number(p, 1, 1);
      break;
    case 'G':
      col_ = number(p, 0, 1);
      break;
    case 'J':
      if (number(p, 0, 0) == 2)
        for (auto& row : cells_) row.fill(ModelCell{" ", style_});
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
      break;
  }
}

void TerminalModel::feed(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    unsigned char b = bytes[i];
    if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      size_t j = i + 2;
      while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E && bytes[j] != '[')) ++j;
      csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
      i = j + 1;
    } else if (b == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == 'M') {
      reverseIndex();
      i += 2;
    } else if (b == '\r') {
      col_ = 1;
      ++i;
    } else if (b == '\n') {
      lineFeed();
      ++i;
    } else {
      size_t len = std::max<size_t>(utf8SequenceLength(b), 1);
      cells_[row_ - 1][col_ - 1] = ModelCell{std::string(bytes.substr(i, len)), style_};
      if (col_ < kScreenCols) ++col_;  // autowrap off: the last column holds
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
