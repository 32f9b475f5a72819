/*
 * Turns the text screen's cells or the framebuffer's colour numbers into 32-bit pixels in a buffer
 * the caller owns. For text, cellLook reduces a cell, the cursor and the blink phase to a small
 * comparable value, and drawTextCell paints from that value alone, so a caller can compare looks
 * and redraw single cells. Columns and rows count from 1, pixels from 0.
 */
#include "platform/picture/pc_picture.h"

#include "platform/graphics/pc_fonts.h"
#include "platform/graphics/vga_palette.h"

uint32_t vgaPixel(uint8_t c) {
  const Rgb& rgb = kVgaPalette[c & 0x0F];
  return 0xFF000000u | rgb.r << 16 | rgb.g << 8 | rgb.b;
}

namespace {

bool repeatsEighthColumn(uint8_t ch) {
  return ch >= 0xC0 && ch <= 0xDF;
}

// The nine pixels of one glyph row, the leftmost in bit 8.
uint16_t glyphRow(uint8_t ch, int line) {
  // The font's eight bits move up by one, so 0x02 is the eighth column and bit 0 the ninth. A full
  // row 0xFF of code 0xC4 becomes 0x1FE, then 0x1FF, and joins the next cell.
  uint16_t bits = static_cast<uint16_t>(kPcFont8x16[ch][line] << 1);
  if (repeatsEighthColumn(ch) && (bits & 0x02)) bits |= 0x01;
  return bits;
}

}  // namespace

CellLook cellLook(const TextScreen& screen, BlinkPhase phase, int col, int row) {
  uint8_t attr = screen.attrAt(col, row);
  // The range 1 to 0 holds no scan line, so a cell without the cursor needs no flag of its own.
  CellLook look{screen.charAt(col, row), attr, !(attr & 0x80) || phase.characters, 1, 0};
  if (phase.cursor && screen.cursorVisible() && screen.cursorCol == col && screen.cursorRow == row)
    look.cursorFrom = screen.cursorStart, look.cursorTo = screen.cursorEnd;
  return look;
}

void drawTextCell(const CellLook& look, int col, int row, uint32_t* pixels) {
  uint32_t fg = vgaPixel(look.attr & 0x0F);
  uint32_t bg = vgaPixel((look.attr >> 4) & 0x07);
  uint32_t* cell = pixels + (row - 1) * kCellHeight * kTextPictureWidth + (col - 1) * kCellWidth;
  for (int line = 0; line < kCellHeight; ++line) {
    uint32_t* out = cell + line * kTextPictureWidth;
    bool cursorLine = line >= look.cursorFrom && line <= look.cursorTo;
    // The cursor's lines are solid foreground even while the blink hides the glyph.
    uint16_t bits = cursorLine ? 0x1FF : look.glyphShown ? glyphRow(look.ch, line) : 0;
    for (int x = 0; x < kCellWidth; ++x) out[x] = bits & (0x100 >> x) ? fg : bg;
  }
}

void drawTextPicture(const TextScreen& screen, BlinkPhase phase, uint32_t* pixels) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col)
      drawTextCell(cellLook(screen, phase, col, row), col, row, pixels);
}

void drawGraphicsPicture(const Framebuffer& fb, uint32_t* pixels) {
  uint32_t colours[16];
  for (int c = 0; c < 16; ++c) colours[c] = vgaPixel(static_cast<uint8_t>(c));
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      pixels[y * kGraphicsWidth + x] = colours[fb.shownAt(x, y)];
}

bool hasBlinkingCells(const TextScreen& screen) {
  for (int i = 1; i < kScreenBytes; i += 2)
    if (screen.memory[i] & 0x80) return true;
  return false;
}
