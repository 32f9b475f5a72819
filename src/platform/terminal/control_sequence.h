#pragma once
// The control sequences the terminal writers build from a count.

#include <string>

// CSI n final, the count left out where it is 1, which every terminal takes
// as the default.
inline std::string csi(int n, char final) {
  return "\x1b[" + (n == 1 ? std::string() : std::to_string(n)) + final;
}

// The cursor to (col, row), from 1, with the parts that are 1 left out.
inline std::string cup(int col, int row) {
  if (col == 1) return row == 1 ? "\x1b[H" : "\x1b[" + std::to_string(row) + "H";
  return "\x1b[" + std::to_string(row) + ';' + std::to_string(col) + 'H';
}
