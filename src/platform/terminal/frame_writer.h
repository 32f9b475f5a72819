#pragma once
// Turns the PC's screen into the bytes that make a terminal show it. The
// writer remembers the last frame it sent and what the terminal holds since
// (colours, cursor), so each new frame costs only the cells that changed.
// It needs no terminal: what it returns is what would be written.

#include <array>
#include <optional>
#include <string>

#include "platform/screen.h"
#include "platform/terminal/colour_mode.h"

struct FrameWriterOptions {
  ColourDepth depth = ColourDepth::Ansi16;
  // Set the cursor's shape to an underline; off where the terminal has no
  // means to (the Linux console, whose cursor is one anyway).
  bool cursorShape = true;
};

class FrameWriter {
 public:
  explicit FrameWriter(const FrameWriterOptions& options);

  // The bytes that take the terminal from the last frame to next; empty when
  // nothing changed. The first frame, and the first after invalidate(), is
  // sent whole over a cleared screen.
  std::string render(const TextScreen& next);

  // The terminal no longer shows the last frame (resized, resumed, showing
  // something else): the next one goes out whole.
  void invalidate() { last_.reset(); }

 private:
  void scrollMovedRows(std::string& out, const TextScreen& next);
  void moveTo(std::string& out, const TextScreen& next, int col, int row);
  void setStyle(std::string& out, const CellStyle& style);
  void putCell(std::string& out, const TextScreen& next, int col, int row);

  FrameWriterOptions options_;
  std::array<CellStyle, 256> styles_;    // per attribute
  std::array<std::string, 256> glyphs_;  // UTF-8 per character code
  std::optional<TextScreen> last_;
  // Rows whose cells the terminal holds no longer match last_ (the row a
  // scroll brought in): written whole.
  std::array<bool, kScreenRows + 1> rowUnknown_{};
  CellStyle style_;  // the terminal's current SGR state
  // Where the terminal's cursor stands, when known.
  bool colKnown_ = false, rowKnown_ = false;
  int col_ = 1, row_ = 1;
  bool cursorShown_ = false;
  bool shapeSet_ = false;
};
