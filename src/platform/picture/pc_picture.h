#pragma once
// The PC's picture as the display adapter draws it, in 32-bit pixels
// (0xAARRGGBB): the text screen as 80x25 cells of 9x16 pixels from the 8x16
// font, the graphics screen as its 640x480 pixels.

#include <cstdint>

#include "platform/graphics/framebuffer.h"
#include "platform/screen/screen.h"

inline constexpr int kCellWidth = 9;
inline constexpr int kCellHeight = 16;
inline constexpr int kTextPictureWidth = kScreenCols * kCellWidth;    // 720
inline constexpr int kTextPictureHeight = kScreenRows * kCellHeight;  // 400

// Where the two blinks stand: characters with the blink bit show their
// foreground, the cursor shows.
struct BlinkPhase {
  bool characters;
  bool cursor;
  bool operator==(const BlinkPhase&) const = default;
};

// How a cell looks in a phase: two cells that look the same draw the same
// pixels.
struct CellLook {
  uint8_t ch, attr;
  bool glyphShown;
  int cursorFrom, cursorTo;  // the scan lines the cursor covers; none when from > to
  bool operator==(const CellLook&) const = default;
};
CellLook cellLook(const TextScreen& screen, BlinkPhase phase, int col, int row);

// The colour of VGA colour number c.
uint32_t vgaPixel(uint8_t c);

// kTextPictureWidth x kTextPictureHeight pixels, row by row. A glyph's ninth
// column repeats its eighth for the line-drawing codes 0xC0-0xDF and is
// background otherwise. Attribute bit 7 blinks the character (the background
// has 8 colours); the cursor covers its scan lines of the cell in the cell's
// foreground colour.
void drawTextPicture(const TextScreen& screen, BlinkPhase phase, uint32_t* pixels);
// Only the cell at (col, row) of the same picture.
void drawTextCell(const CellLook& look, int col, int row, uint32_t* pixels);

// kGraphicsWidth x kGraphicsHeight pixels, row by row.
void drawGraphicsPicture(const Framebuffer& fb, uint32_t* pixels);

// Whether any cell has the blink bit: only then do the characters' phases
// differ on the screen.
bool hasBlinkingCells(const TextScreen& screen);
