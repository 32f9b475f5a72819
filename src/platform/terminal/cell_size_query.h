#pragma once
// What the terminal is asked at the start, in one round trip: the size of
// one character cell in pixels where the window size does not tell it
// (XTWINOPS 16 t, the cell, and 14 t, the text area divided by the cells),
// and which images it shows (kitty's graphics query; sixel graphics among
// its device attributes). The device-attributes request comes last: every
// terminal answers it, so one that knows none of the others is not waited
// for.

#include <string>

struct CellPixels {
  int width = 0, height = 0;  // 0: the terminal did not say
};

// A size some font could have; others are not believed, from an answer or
// from the window size in pixels the tty reports.
bool believableCell(const CellPixels& cell);

struct TerminalQuestions {
  bool cellSize = true;
  bool imageKinds = false;
};

struct TerminalAnswers {
  CellPixels cell;
  bool kitty = false;  // kitty's graphics query answered OK
  bool sixel = false;  // device attribute 4
};

// Asks on fd and reads the answers for at most timeoutMs. cols and rows are
// the window's, for the 14 t answer. Whatever else arrives meanwhile (keys
// typed ahead, a late answer cut short) is appended to other, in order.
TerminalAnswers askTerminal(int fd, TerminalQuestions questions, int cols, int rows, int timeoutMs,
                            std::string& other);

// Taking answers from bytes as they come: used by askTerminal, and
// testable without a terminal.
class CellSizeAnswers {
 public:
  // Takes in bytes; true once the device attributes have been answered.
  bool feed(const std::string& bytes);
  // What was not an answer, and a sequence still cut short.
  std::string rest() const { return other_ + pending_; }
  CellPixels result(int cols, int rows) const;
  bool kitty() const { return kitty_; }
  bool sixel() const { return sixel_; }

 private:
  std::string pending_;  // the start of a sequence not yet complete
  std::string other_;
  CellPixels cell_, window_;
  bool kitty_ = false, sixel_ = false;
  bool done_ = false;

  // The string from in[i] on (ESC _, a kitty answer, up to ESC \); the index
  // after what it took.
  size_t takeString(const std::string& in, size_t i);
};
