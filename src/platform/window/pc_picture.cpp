/*
 * Turns a text screen or a framebuffer into 0xAARRGGBB pixels through a 16-colour palette. Text is
 * drawn cell by cell: character and attribute pick the glyph row and colours, and the blink phase
 * decides whether blinking glyphs and the cursor show.
 */
#include "platform/window/pc_picture.h"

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
  uint16_t bits = static_cast<uint16_t>(kPcFont8x16[ch][line] << 1);
  // The shift left the ninth column, bit 0, blank; these characters copy their eighth into it, so
  // that horizontal lines join across cells: 0xFF becomes 0x1FE, then 0x1FF.
  if (repeatsEighthColumn(ch) && (bits & 0x02)) bits |= 0x01;
  return bits;
}

void drawCell(const TextScreen& screen, int col, int row, BlinkPhase phase, uint32_t* pixels) {
  uint8_t ch = screen.charAt(col, row);
  uint8_t attr = screen.attrAt(col, row);
  uint32_t fg = vgaPixel(attr & 0x0F);
  // Three bits only, as bit 7 means blinking: 0x9E is colour 14 on 1, blinking.
  uint32_t bg = vgaPixel((attr >> 4) & 0x07);
  bool glyphShown = !(attr & 0x80) || phase.characters;
  bool cursorHere =
      phase.cursor && screen.cursorVisible() && screen.cursorCol == col && screen.cursorRow == row;
  // Columns and rows count from 1, pixels from 0.
  uint32_t* cell = pixels + (row - 1) * kCellHeight * kTextPictureWidth + (col - 1) * kCellWidth;
  for (int line = 0; line < kCellHeight; ++line) {
    uint32_t* out = cell + line * kTextPictureWidth;
    bool cursorLine = cursorHere && line >= screen.cursorStart && line <= screen.cursorEnd;
    // The cursor fills all nine pixels with the foreground, even over a glyph blinked off.
    uint16_t bits = cursorLine ? 0x1FF : glyphShown ? glyphRow(ch, line) : 0;
    for (int x = 0; x < kCellWidth; ++x) out[x] = bits & (0x100 >> x) ? fg : bg;
  }
}

}  // namespace

void drawTextPicture(const TextScreen& screen, BlinkPhase phase, uint32_t* pixels) {
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) drawCell(screen, col, row, phase, pixels);
}

void drawGraphicsPicture(const Framebuffer& fb, uint32_t* pixels) {
  uint32_t colours[16];
  for (int c = 0; c < 16; ++c) colours[c] = vgaPixel(static_cast<uint8_t>(c));
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      pixels[y * kGraphicsWidth + x] = colours[fb.shownAt(x, y)];
}

bool hasBlinkingCells(const TextScreen& screen) {
  // Attributes are the odd bytes.
  for (int i = 1; i < kScreenBytes; i += 2)
    if (screen.memory[i] & 0x80) return true;
  return false;
}
