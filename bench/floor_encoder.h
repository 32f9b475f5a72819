#pragma once
// The fewest bytes we know how to send to take a terminal from one screen to
// the next: only the cells that look different; each row drawn by the
// cheapest mix of writing cells (again, where that is cheaper than a jump),
// repeating an ASCII glyph, erasing runs of blanks in colour and erasing to
// the row's end, as far as the terminal has them; the cheapest cursor moves;
// only the SGR parameters that differ; and one scroll region where it pays.
// Benchmarks set a program's bytes beside it. It works on what the screen
// looks like, whoever drew it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_model.h"

// What terminfo's xterm-256color entry has, the TERM the benchmarks run in.
inline constexpr TerminalCapabilities kXtermCapabilities{
    .bce = true, .ech = true, .el = true, .rep = true};

// The shortest SGR sequence from one pen to another: the parameters that
// differ, or a reset and those that are set; empty for the same pen.
std::string sgrBetween(const TermStyle& from, const TermStyle& to);

class FloorEncoder {
 public:
  // The terminal is cols x rows and has caps.
  explicit FloorEncoder(const TerminalCapabilities& caps, int cols = kScreenCols,
                        int rows = kScreenRows)
      : caps_(caps), cols_(cols), rows_(rows) {}

  // The bytes that take the terminal from the screen of the last call to
  // next; the first call starts from a screen of unknown content, cleared.
  std::string encode(const TermGrid& next);

  struct Cursor {
    int col = 0, row = 0;  // 0: not known
  };

 private:
  struct State {
    TermGrid shown;
    TermStyle pen;
    Cursor cursor;
  };
  std::string drawChanges(State& s, const TermGrid& next) const;
  std::string drawRow(State& s, const TermGrid& next, int row) const;

  TerminalCapabilities caps_;
  int cols_, rows_;
  bool started_ = false;
  State state_;
};

// A program's output followed burst by burst on a model terminal, and the
// floor's bytes for each change of screen, played on a model terminal of
// their own to make sure they draw the same screen.
class FloorMeter {
 public:
  explicit FloorMeter(const TerminalCapabilities& caps, int cols = kScreenCols,
                      int rows = kScreenRows)
      : caps_(caps),
        program_(caps, true, cols, rows),
        floorTerminal_(caps, true, cols, rows),
        floor_(caps, cols, rows) {}

  // The floor's bytes for the change the program's burst made.
  size_t burst(std::string_view out);

  // Empty while the floor has drawn every screen the program drew; else the
  // first cell where it did not.
  const std::string& mismatch() const { return mismatch_; }
  // The floor starts again from a screen of unknown content, as a program
  // does when it draws a whole frame.
  void forget() { floor_ = FloorEncoder(caps_, program_.cols(), program_.rows()); }
  // The program's sequences the model does not know: its screens, and so
  // the floor's, may then be wrong.
  const std::vector<std::string>& unknown() const { return program_.faults(); }

 private:
  TerminalCapabilities caps_;
  TerminalModel program_, floorTerminal_;
  FloorEncoder floor_;
  std::string mismatch_;
};
