#pragma once
// A picture in character cells as terminal output, drawn the cheapest way
// the terminal allows: runs of blanks erased in colour, runs of one ASCII
// character repeated, and, where it pays, the screen cleared in the
// picture's commonest blank colour so that those cells need no drawing; or,
// over a screen whose cells are known, only the cells that look different.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/terminal/colour_mode.h"
#include "platform/terminal/terminal_capabilities.h"

struct PictureCell {
  char32_t ch = U' ';
  uint8_t fg = 0, bg = 0;  // VGA colours
};

using PictureRow = std::vector<PictureCell>;

struct PictureTerminal {
  ColourDepth depth = ColourDepth::TrueColour;
  TerminalCapabilities capabilities;
  // The terminal's width, and the rows the picture may take from its top.
  int cols = 0, rows = 0;
};

// The rows from the cursor, which stands at the top-left of a screen cleared
// in the terminal's own colours; each row from column 1, rows apart by CR
// LF. What lies right of a row or below the last stays in the terminal's own
// colours. Attributes are reset at the end.
std::string writePictureCells(const std::vector<PictureRow>& rows, const PictureTerminal& terminal);

// What the terminal shows in one cell: a glyph (U' ' for a blank) in a
// style, an empty colour the terminal's own; ch 0 where it is not known.
struct ShownCell {
  char32_t ch = 0;
  CellStyle style;
};
// Row by row from the top, each row the terminal's width.
using ShownGrid = std::vector<std::vector<ShownCell>>;

// The same picture over a terminal that shows `shown`, from the top-left
// (the cursor may stand anywhere, the pen is reset): only the cells that
// look different are written, and those right of a row or below the last go
// back to the terminal's own colours where they are not in them already.
// Attributes are reset at the end.
std::string writePictureCellsOver(const std::vector<PictureRow>& rows,
                                  const PictureTerminal& terminal, const ShownGrid& shown);
