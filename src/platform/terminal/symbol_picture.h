#pragma once
// The graphics screen in character cells: each cell the block symbol, of a
// small set, that best shows its pixels in two of the screen's own colours,
// and the screen's strings as text in the cells they cover.

#include <string>

#include "platform/graphics/framebuffer.h"
#include "platform/terminal/picture_cells.h"
#include "platform/terminal/picture_fit.h"

enum class SymbolSet {
  Blocks,  // every block element: halves, eighths, quadrants, shades
  // What the Linux console's fonts have: full, half blocks and shades.
  ConsoleBlocks,
};

// Written as writePictureCells writes a picture's cells, for the terminal
// given; text may run past the picture up to maxCols. Over a terminal whose
// cells are shown (not null), as writePictureCellsOver writes them.
std::string renderSymbols(const Framebuffer& fb, const GraphicsFit& fit, int maxCols,
                          const PictureTerminal& terminal, SymbolSet set,
                          const ShownGrid* shown = nullptr);
