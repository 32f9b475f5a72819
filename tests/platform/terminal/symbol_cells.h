#pragma once
// Symbol output read back into cells: the character and the SGR colours it
// was written in, as the terminal would show them.

#include <string>
#include <vector>

struct SymbolCell {
  char32_t ch = U' ';
  std::string fg, bg;  // SGR parameters as sent: "38;2;255;85;85", "93"
  bool bold = false;
};

using SymbolRow = std::vector<SymbolCell>;

// Fails the test on any byte other than SGR sequences, CR LF between rows
// and printable UTF-8.
std::vector<SymbolRow> readSymbolCells(const std::string& out);

// The cells of row from col as UTF-8 text.
std::string rowText(const SymbolRow& row, size_t col = 0, size_t count = std::string::npos);
