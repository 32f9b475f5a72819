#pragma once
// A terminal's whole screen as tmux reports it.

#include <array>
#include <string>
#include <string_view>

#include "support/terminal_cell.h"

struct TermScreen {
  std::array<std::array<TermCell, 80>, 25> cells;
  // 1-based column and row, as the program counts them.
  const TermCell& at(int col, int row) const { return cells[row - 1][col - 1]; }
  // Row r as UTF-8 text.
  std::string text(int row) const;
  // `count` cells from (col, row) as UTF-8 text.
  std::string text(int col, int row, int count) const;
};

// Reads `capture-pane -p -e` output. Cells it does not mention stay blank.
TermScreen parseCapture(std::string_view capture);
