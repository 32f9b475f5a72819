#pragma once
// How large the 640x480 graphics screen is drawn on a terminal: the most of
// the cells given that keeps its proportions.

struct GraphicsArea {
  int cols;  // cells the picture may take
  int rows;
  // One cell's size in pixels, 0 when the terminal does not say.
  int cellWidth = 0;
  int cellHeight = 0;
};

// Taken for a cell whose size the terminal does not say.
inline constexpr int kDefaultCellWidth = 10;
inline constexpr int kDefaultCellHeight = 20;

// No screen is taller than this: an image is never made larger, whatever
// size the terminal says its window or cells have.
inline constexpr int kMaxImageHeight = 4320;

struct GraphicsFit {
  int cols, rows;             // cells the picture covers
  int cellWidth, cellHeight;  // pixels of one cell, as known or taken
  // An image's size in pixels: within the cells, its height a whole number
  // of six-pixel bands so that no terminal rounds it into the row below, and
  // at most kMaxImageHeight.
  int width, height;
};

// The area must have at least one cell.
GraphicsFit fitPicture(const GraphicsArea& area);
