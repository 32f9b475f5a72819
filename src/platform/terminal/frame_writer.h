#pragma once
// Turns the PC's screen into the bytes that make a terminal show it. The
// writer remembers what the terminal shows (the cells, colours, cursor) since
// the last frame it sent, so each new frame costs only the cells that look
// different, drawn the cheapest way the terminal allows. It needs no
// terminal: what it returns is what would be written.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/screen/screen.h"
#include "platform/terminal/colour_mode.h"
#include "platform/terminal/picture_cells.h"
#include "platform/terminal/terminal_capabilities.h"

struct FrameWriterOptions {
  ColourDepth depth = ColourDepth::Ansi16;
  // Set the cursor's shape to an underline; off where the terminal has no
  // means to (the Linux console, whose cursor is one anyway).
  bool cursorShape = true;
  TerminalCapabilities capabilities;
  // The terminal's size. On a larger terminal the PC's screen stands in the
  // middle, on black; erases that reach past the screen are used only when
  // the terminal is exactly its width.
  int cols = kScreenCols, rows = kScreenRows;
};

class FrameWriter {
 public:
  explicit FrameWriter(const FrameWriterOptions& options);

  // The bytes that take the terminal from the last frame to next; empty when
  // nothing looks different. The first frame, and the first after
  // invalidate(), is sent whole over a cleared screen.
  std::string render(const TextScreen& next);

  // The terminal no longer shows the last frame (resumed, showing something
  // else): the next one goes out whole.
  void invalidate() { last_.reset(); }

  // The terminal is now cols x rows (0: not known); the next frame goes out
  // whole.
  void resize(int cols, int rows);

  // What the terminal shows since the last frame, cell by cell over its
  // whole size, margins included; nullopt where that is not known.
  std::optional<ShownGrid> shown() const;

 private:
  struct Tables;
  struct Scroll {
    int top = 0, bottom = 0;
    bool up = false;
  };

  bool changed(const TextScreen& next, int col, int row) const;
  void clearWhole(std::string& out, const TextScreen& next);
  void paintMargins(std::string& out);
  std::optional<Scroll> findScroll(const TextScreen& next) const;
  void scroll(std::string& out, const TextScreen& next, const Scroll& s);
  void drawChanges(std::string& out, const TextScreen& next);
  int drawRun(std::string& out, const TextScreen& next, int col, int row);
  void placeCursor(std::string& out, const TextScreen& next);
  std::string across(const TextScreen& next, int row, int col) const;
  void moveTo(std::string& out, const TextScreen& next, int col, int row);
  bool styleFits(uint8_t code, uint8_t attr) const;
  void setStyleFor(std::string& out, uint8_t code, uint8_t attr, const CellStyle* then = nullptr);
  void hideCursor(std::string& out);
  void markDrawn(const TextScreen& next, int from, int to, int row);

  FrameWriterOptions options_;
  std::shared_ptr<const Tables> tables_;
  // What the terminal shows, cell for cell, where unknown_ is not set.
  std::optional<TextScreen> last_;
  std::array<bool, kScreenCols * kScreenRows> unknown_{};
  CellStyle style_;  // the terminal's current SGR state
  // Where the terminal's cursor stands, in the screen's cells, when known.
  bool colKnown_ = false, rowKnown_ = false;
  int col_ = 1, row_ = 1;
  // Where the screen stands on the terminal: the columns and rows before it.
  int left_ = 0, top_ = 0;
  bool cursorShown_ = false;
  bool shapeSet_ = false;
};
