#pragma once
// Which screen rows a program's terminal output writes characters on,
// followed burst by burst: a burst may begin where the last one left the
// cursor. Knows the moves a frame writer uses (CUP, CHA, VPA, CUU/CUD,
// CR LF); enough to tell a two-row bar move from a page rewrite.

#include <string_view>

class OutputRows {
 public:
  // Rows 1-25 that `out` writes on, counted once each.
  int rowsWritten(std::string_view out);

 private:
  int row_ = 1;  // where the cursor stands, 1-based
};
