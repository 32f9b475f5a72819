#pragma once
// The graphics screen of the virtual PC: 640x480 pixels of colour numbers
// 0-15, shown in place of the text screen while graphics mode is on.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kGraphicsWidth = 640;
inline constexpr int kGraphicsHeight = 480;

// A string outtextxy drew, kept beside its pixels: a host that shows the
// picture in character cells can put the words there as text.
struct GraphicsText {
  int x, y;                     // the first glyph's top-left corner
  int glyphWidth, glyphHeight;  // one character's box in pixels
  uint8_t colour;
  std::string text;  // CP866
};

struct Framebuffer {
  std::array<uint8_t, kGraphicsWidth * kGraphicsHeight> pixels;  // row by row
  bool active;                                                   // graphics mode is on
  uint8_t background;  // the colour that pixel value 0 shows as
  // Counts the calls that may have changed what the screen shows, so a host
  // can tell when to present it again.
  uint64_t changes;
  // In the order drawn; cleared with the pixels. A string drawn again in its
  // place, or painted over whole by a bar, is no longer kept.
  std::vector<GraphicsText> texts;

  uint8_t at(int x, int y) const { return pixels[y * kGraphicsWidth + x]; }
  // The colour a pixel shows: background pixels follow setbkcolor.
  uint8_t shownAt(int x, int y) const {
    uint8_t v = at(x, y);
    return v ? v : background;
  }
};

const Framebuffer& framebuffer();

// Text mode, graphics off, the framebuffer cleared, drawing state as after
// initgraph.
void resetGraphics();
