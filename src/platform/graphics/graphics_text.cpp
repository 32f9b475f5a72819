// Text on the graphics screen in the PC's bitmap fonts.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_state.h"
#include "platform/graphics/pc_fonts.h"

using namespace graphics_detail;

namespace {

// How a font's glyphs land on the screen: the bitmap's size and its scale.
struct GlyphShape {
  int width, height, scale;
};

GlyphShape shapeOf(int font, int size) {
  if (font == BOLD_FONT) {
    int scale = size > 1 ? (size + 1) / 2 : 1;
    return {8, 16, scale};
  }
  return {8, 8, size > 1 ? size : 1};
}

// Draws one glyph of the current font with its top-left corner at (x, y).
void drawGlyph(int x, int y, uint8_t code, const GlyphShape& shape, bool bold, uint8_t colour) {
  int cellWidth = shape.width * shape.scale;
  for (int row = 0; row < shape.height; ++row) {
    uint8_t bits = shape.height == 16 ? kPcFont8x16[code][row] : kPcFont8x8[code][row];
    if (!bits) continue;
    for (int px = 0; px < cellWidth; ++px) {
      bool lit = bits & (0x80 >> (px / shape.scale));
      // Bold thickens every stroke by one pixel to the right, inside the cell.
      if (!lit && bold && px > 0) lit = bits & (0x80 >> ((px - 1) / shape.scale));
      if (!lit) continue;
      for (int sy = 0; sy < shape.scale; ++sy) plot(x + px, y + row * shape.scale + sy, colour);
    }
  }
}

// The string kept beside its pixels. One drawn in the same place in the
// same size replaces the one there, so that a line written again and again
// is kept once; one with no pixel on the screen is not kept.
void keepText(GraphicsText t) {
  int width = t.glyphWidth * static_cast<int>(t.text.size());
  if (t.text.empty() || t.x >= kGraphicsWidth || t.y >= kGraphicsHeight || t.x + width <= 0 ||
      t.y + t.glyphHeight <= 0)
    return;
  std::erase_if(frame().texts, [&](const GraphicsText& old) {
    return old.x == t.x && old.y == t.y && old.glyphWidth == t.glyphWidth &&
           old.glyphHeight == t.glyphHeight;
  });
  frame().texts.push_back(std::move(t));
}

}  // namespace

void settextstyle(int font, int /*direction*/, int size) {
  drawing().font = font == BOLD_FONT ? BOLD_FONT : DEFAULT_FONT;
  drawing().textSize = size;
}

void outtextxy(int x, int y, const char* text) {
  GlyphShape shape = shapeOf(drawing().font, drawing().textSize);
  bool bold = drawing().font == BOLD_FONT;
  keepText({x, y, shape.width * shape.scale, shape.height * shape.scale, drawing().colour, text});
  for (const char* p = text; *p; ++p) {
    drawGlyph(x, y, static_cast<uint8_t>(*p), shape, bold, drawing().colour);
    x += shape.width * shape.scale;
  }
  ++frame().changes;
}
