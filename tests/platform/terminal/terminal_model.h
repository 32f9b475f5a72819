#pragma once
// A small model of a terminal: enough of what a program drawing a text
// screen sends (cursor moves, SGR, erases, repeats, scroll regions, LF and
// RI, the line-drawing character set, autowrap, the other screen, UTF-8
// text) to tell what the screen shows after a stream of bytes. It has only
// the capabilities it is given: a sequence it lacks, or one it does not know,
// is noted as a fault and does nothing, as a terminal would ignore it. Bytes
// may come in any pieces; a sequence cut at the end of one waits for the next.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen/screen.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/terminal_capabilities.h"
#include "support/terminal_cell.h"

// Rows of cells, the first row and column first.
using TermGrid = std::vector<std::vector<TermCell>>;

// The two cells look the same: the same character in the same style, or
// blanks (space, no-break space) showing the same colour, neither or both
// blinking or underlined.
bool looksAlike(const TermCell& a, const TermCell& b);

class TerminalModel {
 public:
  // A frame writer never sets SGR attributes beyond bold, blink and colours:
  // by default they are faults. Another program's may be allowed.
  // A terminal of cols x rows cells, the PC's screen's size unless told.
  explicit TerminalModel(const TerminalCapabilities& capabilities = {},
                         bool otherAttributesAllowed = false, int cols = kScreenCols,
                         int rows = kScreenRows);
  void feed(std::string_view bytes);

  // What the model says when asked about itself; unset: it stays silent.
  struct Answers {
    std::optional<std::pair<int, int>> cellPixels;    // width, height, for CSI 16 t
    std::optional<std::pair<int, int>> windowPixels;  // for CSI 14 t
    bool deviceAttributes = false;                    // for CSI c
    bool sixel = true;                                // attribute 4 among them
    bool kittyImages = false;                         // OK to kitty's graphics query
  };
  void setAnswers(const Answers& answers) { answers_ = answers; }
  // The answers owed since the last call, in the order asked.
  std::string takeReplies() { return std::exchange(replies_, {}); }

  const TermCell& at(int col, int row) const { return cells_[row - 1][col - 1]; }
  const TermGrid& cells() const { return cells_; }
  int cols() const { return cols_; }
  int rows() const { return rows_; }
  // What was sent that the terminal lacks or does not know, in order.
  const std::vector<std::string>& faults() const { return faults_; }

 private:
  void csi(std::string_view params, char final);
  void privateMode(std::string_view params, bool set);
  void sgr(std::string_view params);
  void lineFeed();
  void reverseIndex();
  void scroll(int top, int bottom, int by);
  void put(char32_t ch);
  TermCell blank() const;
  void erase(int row, int from, int to);
  void fault(std::string what);
  void moveTo(int col, int row);

  TerminalCapabilities caps_;
  bool otherAllowed_;
  int cols_, rows_;
  TermGrid cells_;
  TermStyle style_;
  int col_ = 1, row_ = 1;
  int top_ = 1, bottom_;
  bool autowrap_ = true;
  bool wrapPending_ = false;                  // the last column written with autowrap on
  bool lineDrawing_ = false;                  // G0 is the line-drawing set
  std::optional<std::pair<int, int>> saved_;  // by ESC 7
  Answers answers_;
  std::string replies_;
  char32_t lastChar_ = 0;  // the character just written, for a repeat; 0 after anything else
  std::string pending_;    // a sequence cut at the end of the last piece
  std::vector<std::string> faults_;
};

// What the terminal should show for the PC's screen at this colour depth.
TermCell expectedCell(const TextScreen& s, int col, int row, ColourDepth depth);

// The first cell where the terminal does not look like the PC's screen, as
// "cell COL,ROW shows ...", or empty when every cell does. The screen stands
// `left` columns and `top` rows in from the terminal's top-left.
std::string firstDifference(const TerminalModel& term, const TextScreen& s, ColourDepth depth,
                            int left = 0, int top = 0);

// The same between two screens.
std::string firstDifference(const TermGrid& shown, const TermGrid& wanted);
