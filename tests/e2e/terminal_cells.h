#pragma once
// A terminal's whole screen as tmux reports it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "support/terminal_cell.h"

struct TermScreen {
  int cols = 80, rows = 25;
  std::vector<std::vector<TermCell>> cells =
      std::vector<std::vector<TermCell>>(25, std::vector<TermCell>(80));
  // 1-based column and row, as the program counts them.
  const TermCell& at(int col, int row) const { return cells[row - 1][col - 1]; }
  // Row r as UTF-8 text.
  std::string text(int row) const;
  // `count` cells from (col, row) as UTF-8 text.
  std::string text(int col, int row, int count) const;
};

// Reads `capture-pane -p -e` output of a pane of cols x rows. Cells it does
// not mention stay blank.
TermScreen parseCapture(std::string_view capture, int cols = 80, int rows = 25);
