/*
 * Draws pixels, lines and filled bars as colour numbers into one shared framebuffer, with the
 * settings earlier calls left in the shared drawing state. Parts off the screen are dropped, by
 * plot or by clipping the bar first. Both initgraph and resetGraphics restore the default picture
 * and settings, while closegraph only switches modes and leaves the pixels as they were.
 */
#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/graphics/fill_patterns.h"
#include "platform/graphics/graphics_state.h"
#include "platform/screen/screen.h"

namespace graphics_detail {

namespace {
Framebuffer gFrame{};
DrawingState gDrawing{};
}  // namespace

Framebuffer& frame() {
  return gFrame;
}
DrawingState& drawing() {
  return gDrawing;
}

}  // namespace graphics_detail

using namespace graphics_detail;

namespace {

void clearToDefaults() {
  frame().pixels.fill(0);
  frame().texts.clear();
  frame().background = BLACK;
  drawing() = DrawingState{WHITE, SOLID_FILL, WHITE, DEFAULT_FONT, 0};
  ++frame().changes;
}

// Bresenham's line, both ends included: err says whether x, y or both step next. From (0,0) to
// (2,1) it starts at 2 - 1 = 1 and plots (0,0), (1,1), (2,1). Drawn from the other end it passes
// (1,0) instead, so swapping the ends can change the pixels.
void drawLine(int x1, int y1, int x2, int y2, uint8_t colour) {
  int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    plot(x1, y1, colour);
    if (x1 == x2 && y1 == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

}  // namespace

const Framebuffer& framebuffer() {
  return frame();
}

void resetGraphics() {
  clearToDefaults();
  frame().active = false;
}

void initgraph(int* driver, int* mode, const char* /*path*/) {
  if (driver && *driver == DETECT) {
    *driver = VGA;
    if (mode) *mode = VGAHI;
  }
  clearToDefaults();
  frame().active = true;
}

void closegraph() {
  // Without this check a call in text mode would wipe the text screen.
  if (!frame().active) return;
  frame().active = false;
  ++frame().changes;
  resetTextScreen();
}

void setbkcolor(int colour) {
  frame().background = colour & 15;
  ++frame().changes;
}

void setcolor(int colour) {
  drawing().colour = colour & 15;
}

void setfillstyle(int pattern, int colour) {
  drawing().fillPattern = pattern;
  drawing().fillColour = colour & 15;
}

void putpixel(int x, int y, int colour) {
  plot(x, y, colour & 15);
  ++frame().changes;
}

unsigned getpixel(int x, int y) {
  if (x < 0 || x >= kGraphicsWidth || y < 0 || y >= kGraphicsHeight) return 0;
  return frame().at(x, y);
}

void line(int x1, int y1, int x2, int y2) {
  drawLine(x1, y1, x2, y2, drawing().colour);
  ++frame().changes;
}

void bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, kGraphicsWidth - 1);
  bottom = std::min(bottom, kGraphicsHeight - 1);
  // Each row is a byte with its leftmost pixel in the top bit: x = 9 tests 0x80 >> 1 = 0x40. Zero
  // bits store 0, so they erase what was there.
  const FillRows& rows = fillRows(drawing().fillPattern);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      plot(x, y, rows[y & 7] & (0x80 >> (x & 7)) ? drawing().fillColour : 0);
  // A string the bar paints over whole is gone from the screen.
  std::erase_if(frame().texts, [&](const GraphicsText& t) {
    // Only the visible part must be covered: three 8-pixel glyphs at x = -8 show in columns 0 to
    // 15, so a bar over those columns is wide enough.
    int width = t.glyphWidth * static_cast<int>(t.text.size());
    return std::max(t.x, 0) >= left && std::max(t.y, 0) >= top &&
           std::min(t.x + width, kGraphicsWidth) - 1 <= right &&
           std::min(t.y + t.glyphHeight, kGraphicsHeight) - 1 <= bottom;
  });
  ++frame().changes;
}

void bar3d(int left, int top, int right, int bottom, int depth, int topflag) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  // The fill goes first so that the outline stays on top; bar also counts the change for the edges
  // below.
  bar(left, top, right, bottom);
  uint8_t c = drawing().colour;
  drawLine(left, top, right, top, c);
  drawLine(right, top, right, bottom, c);
  drawLine(right, bottom, left, bottom, c);
  drawLine(left, bottom, left, top, c);
  int d = depth;
  if (topflag) {
    drawLine(left, top, left + d, top - d, c);
    drawLine(left + d, top - d, right + d, top - d, c);
    drawLine(right + d, top - d, right, top, c);
  }
  // The right side is drawn whatever topflag says.
  drawLine(right + d, top - d, right + d, bottom - d, c);
  drawLine(right + d, bottom - d, right, bottom, c);
}
