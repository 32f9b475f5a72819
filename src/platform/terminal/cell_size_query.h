#pragma once
// The size of one character cell in pixels, asked of the terminal where the
// window size does not tell it: XTWINOPS 16 t (the cell) and 14 t (the text
// area, divided by the cells), followed by a device-attributes request that
// every terminal answers, so that one that knows neither is not waited for.

#include <string>

struct CellPixels {
  int width = 0, height = 0;  // 0: the terminal did not say
};

// A size some font could have; others are not believed, from an answer or
// from the window size in pixels the tty reports.
bool believableCell(const CellPixels& cell);

// Asks on fd and reads the answers for at most timeoutMs. cols and rows are
// the window's, for the 14 t answer. Whatever else arrives meanwhile (keys
// typed ahead, a late answer cut short) is appended to other, in order.
CellPixels askCellPixels(int fd, int cols, int rows, int timeoutMs, std::string& other);

// Taking answers from bytes as they come: used by askCellPixels, and
// testable without a terminal.
class CellSizeAnswers {
 public:
  // Takes in bytes; true once the device attributes have been answered.
  bool feed(const std::string& bytes);
  // What was not an answer, and a sequence still cut short.
  std::string rest() const { return other_ + pending_; }
  CellPixels result(int cols, int rows) const;

 private:
  std::string pending_;  // the start of a sequence not yet complete
  std::string other_;
  CellPixels cell_, window_;
  bool done_ = false;
};
