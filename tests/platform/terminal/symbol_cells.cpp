/*
 * Reads symbol output back into rows of cells for the tests to compare. readSymbolCells walks the
 * bytes once: an SGR sequence changes the running style through applySgr, CR LF opens a new row,
 * and anything else becomes a cell with a copy of that style. Unexpected input is reported as a
 * test failure from inside these helpers.
 */
#include "symbol_cells.h"

#include <gtest/gtest.h>

#include "platform/text/utf8.h"

namespace {

// Empty input still gives one empty parameter, which applySgr reads as 0, a reset.
std::vector<std::string> split(const std::string& params) {
  std::vector<std::string> out(1);
  for (char c : params) {
    if (c == ';')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Joins n parameters from i on: "38;2;r;g;b" or "48;5;n".
std::string take(const std::vector<std::string>& p, size_t& i) {
  // A 2 after the 38 or 48 means three components follow, five parameters in all; otherwise it is
  // an indexed colour of three.
  size_t n = i + 1 < p.size() && p[i + 1] == "2" ? 5 : 3;
  std::string out;
  for (size_t k = 0; k < n && i < p.size(); ++k, ++i) out += (k ? ";" : "") + p[i];
  // Steps back to the last parameter taken, because the loop in applySgr advances i itself.
  --i;
  return out;
}

void applySgr(SymbolCell& style, const std::string& params) {
  std::vector<std::string> p = split(params);
  for (size_t i = 0; i < p.size(); ++i) {
    int n = p[i].empty() ? 0 : std::stoi(p[i]);
    if (n == 0)
      style = SymbolCell{};
    else if (n == 1)
      style.bold = true;
    else if (n == 22)
      style.bold = false;
    else if (n == 38)
      style.fg = take(p, i);
    else if (n == 48)
      style.bg = take(p, i);
    else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97))
      style.fg = p[i];
    else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107))
      style.bg = p[i];
    else
      ADD_FAILURE() << "unexpected SGR " << n;
  }
}

}  // namespace

std::vector<SymbolRow> readSymbolCells(const std::string& out) {
  // Rows are opened by CR LF, so the first must exist already, and a CR LF at the very end would
  // leave an empty last row.
  std::vector<SymbolRow> rows(1);
  // Lives outside the loop because colours carry over from cell to cell and across row ends.
  SymbolCell style;
  for (size_t i = 0; i < out.size();) {
    unsigned char c = out[i];
    if (c == 0x1B) {
      EXPECT_EQ(out[i + 1], '[') << "at " << i;
      size_t end = out.find_first_not_of("0123456789;", i + 2);
      if (end == std::string::npos) {
        ADD_FAILURE() << "an unfinished sequence at " << i;
        break;
      }
      EXPECT_EQ(out[end], 'm') << "only colour and attribute sequences, at " << i;
      applySgr(style, out.substr(i + 2, end - i - 2));
      i = end + 1;
    } else if (c == '\r') {
      EXPECT_EQ(out[i + 1], '\n') << "at " << i;
      rows.emplace_back();
      i += 2;
    } else {
      EXPECT_GE(c, 0x20) << "a raw control byte at " << i;
      EXPECT_NE(c, 0x7F);
      SymbolCell cell = style;
      // The loop header has no step, so the decoder must move i past the character.
      cell.ch = decodeUtf8Lenient(out, i);
      EXPECT_NE(cell.ch, kReplacementChar) << "malformed UTF-8 before " << i;
      rows.back().push_back(cell);
    }
  }
  return rows;
}

// Comparing c - col with count avoids the overflow that col + count would have with the default
// npos. A col past the end gives an empty string.
std::string rowText(const SymbolRow& row, size_t col, size_t count) {
  std::string out;
  for (size_t c = col; c < row.size() && c - col < count; ++c) appendUtf8(out, row[c].ch);
  return out;
}
