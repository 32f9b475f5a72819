#pragma once
// What the graphics calls share: the framebuffer and the drawing settings.

#include <cstdint>

#include "platform/graphics/framebuffer.h"

namespace graphics_detail {

struct DrawingState {
  uint8_t colour;
  int fillPattern;
  uint8_t fillColour;
  int font;
  int textSize;
};

Framebuffer& frame();
DrawingState& drawing();

// Sets one pixel; off the screen nothing happens.
inline void plot(int x, int y, uint8_t colour) {
  if (x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight)
    frame().pixels[y * kGraphicsWidth + x] = colour;
}

}  // namespace graphics_detail
