#pragma once
// Where the graphics screen's strings go when the picture is drawn in
// character cells: each word group at the cells nearest the pixels it
// covers, moved as little as it takes to stay clear of the others.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/framebuffer.h"

struct PlacedText {
  int col, row;  // the first character's cell, from 0
  uint8_t colour;
  std::string text;  // CP866, one cell a character
};

// The picture covers cols x rows cells; text may run on to maxCols. A string
// is cut at runs of two or more spaces, where the drawing set words apart,
// and each part is placed by itself; two parts on one row keep a blank cell
// between them.
std::vector<PlacedText> placeTexts(const std::vector<GraphicsText>& texts, int cols, int rows,
                                   int maxCols);
