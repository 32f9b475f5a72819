#pragma once
// A small model of a terminal: enough of what a frame writer sends (cursor
// moves, SGR, erases, repeats, scroll regions, LF and RI, UTF-8 text with
// autowrap off) to tell what the screen shows after a stream of bytes. It
// has only the capabilities it is given: a sequence it lacks, or one it does
// not know, is noted as a fault and does nothing, as a terminal would ignore
// it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/terminal_capabilities.h"
#include "support/terminal_cell.h"

// The two cells look the same: the same character in the same style, or blanks
// (space, no-break space) on the same background, neither or both blinking.
bool looksAlike(const TermCell& a, const TermCell& b);

class TerminalModel {
 public:
  explicit TerminalModel(const TerminalCapabilities& capabilities = {});
  void feed(std::string_view bytes);

  // What the model says when asked about itself; unset: it stays silent.
  struct Answers {
    std::optional<std::pair<int, int>> cellPixels;    // width, height, for CSI 16 t
    std::optional<std::pair<int, int>> windowPixels;  // for CSI 14 t
    bool deviceAttributes = false;                    // for CSI c
  };
  void setAnswers(const Answers& answers) { answers_ = answers; }
  // The answers owed since the last call, in the order asked.
  std::string takeReplies() { return std::exchange(replies_, {}); }

  const TermCell& at(int col, int row) const { return cells_[row - 1][col - 1]; }
  // What was sent that the terminal lacks or does not know, in order.
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  void csi(std::string_view params, char final);
  void sgr(std::string_view params);
  void lineFeed();
  void reverseIndex();
  void scroll(int top, int bottom, int by);
  void put(char32_t ch);
  TermCell blank() const;
  void erase(int row, int from, int to);
  void fault(std::string what);

  TerminalCapabilities caps_;
  std::array<std::array<TermCell, kScreenCols>, kScreenRows> cells_;
  TermStyle style_;
  int col_ = 1, row_ = 1;
  int top_ = 1, bottom_ = kScreenRows;
  Answers answers_;
  std::string replies_;
  char32_t lastChar_ = 0;  // the character just written, for a repeat; 0 after anything else
  std::vector<std::string> faults_;
};

// What the terminal should show for the PC's screen at this colour depth.
TermCell expectedCell(const TextScreen& s, int col, int row, ColourDepth depth);

// The first cell where the terminal does not look like the PC's screen, as
// "cell COL,ROW shows ...", or empty when every cell does.
std::string firstDifference(const TerminalModel& term, const TextScreen& s, ColourDepth depth);
