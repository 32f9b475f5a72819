#pragma once
// A small model of a terminal: enough of what the frame writer sends (cursor
// moves, SGR, erase, scroll regions, LF and RI, UTF-8 text with autowrap off)
// to tell what the screen shows after a stream of bytes.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/screen.h"
#include "platform/terminal/colour_mode.h"

struct ModelCell {
  std::string glyph = " ";
  CellStyle style;
  bool operator==(const ModelCell&) const = default;
};

class TerminalModel {
 public:
  TerminalModel() { clear(); }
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

  const ModelCell& at(int col, int row) const { return cells_[row - 1][col - 1]; }

 private:
  void clear();
  void csi(std::string_view params, char final);
  void sgr(std::string_view params);
  void lineFeed();
  void reverseIndex();
  void scroll(int top, int bottom, int by);

  std::array<std::array<ModelCell, kScreenCols>, kScreenRows> cells_;
  CellStyle style_;
  int col_ = 1, row_ = 1;
  int top_ = 1, bottom_ = kScreenRows;
  Answers answers_;
  std::string replies_;
};

// What the terminal should show for the PC's screen at this colour depth.
ModelCell expectedCell(const TextScreen& s, int col, int row, ColourDepth depth);
