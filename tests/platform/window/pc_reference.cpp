#include "pc_reference.h"

#include <cstdio>
#include <functional>

#include "platform/graphics/pc_fonts.h"
#include "platform/graphics/vga_palette.h"

namespace {

uint32_t rgb(int colour) {
  const Rgb& c = kVgaPalette[colour];
  return static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b;
}

// A picture of w x h PC pixels, each given by pixel(x, y), scaled and placed.
Screenshot place(int w, int h, const std::function<uint32_t(int, int)>& pixel,
                 const Placement& at) {
  Screenshot shot{at.width, at.height, std::vector<uint32_t>(at.width * at.height, 0)};
  for (int y = 0; y < h * at.scaleY; ++y)
    for (int x = 0; x < w * at.scaleX; ++x) {
      int wx = at.x + x, wy = at.y + y;
      if (wx >= 0 && wy >= 0 && wx < at.width && wy < at.height)
        shot.pixels[wy * at.width + wx] = pixel(x / at.scaleX, y / at.scaleY);
    }
  return shot;
}

}  // namespace

Screenshot textPicture(const TextScreen& screen, bool blinkShown, const Placement& at) {
  auto pixel = [&](int x, int y) {
    int code = screen.charAt(x / 9 + 1, y / 16 + 1);
    uint8_t attr = screen.attrAt(x / 9 + 1, y / 16 + 1);
    int column = x % 9;
    uint8_t bits = kPcFont8x16[code][y % 16];
    // The ninth column: the eighth again for the line-drawing characters.
    bool lit = column < 8 ? bits >> (7 - column) & 1 : code >= 0xC0 && code <= 0xDF && (bits & 1);
    bool hidden = (attr & 0x80) && !blinkShown;
    return lit && !hidden ? rgb(attr & 0x0F) : rgb(attr >> 4 & 0x07);
  };
  return place(720, 400, pixel, at);
}

Screenshot graphicsPicture(const RgbImage& image, const Placement& at) {
  return place(
      image.width, image.height, [&](int x, int y) { return image.at(x, y); }, at);
}

std::string pictureDifferences(const Screenshot& seen, const Screenshot& want) {
  if (seen.width != want.width || seen.height != want.height)
    return "the window is " + std::to_string(seen.width) + "x" + std::to_string(seen.height) +
           ", not " + std::to_string(want.width) + "x" + std::to_string(want.height);
  long wrong = 0;
  char first[96] = "";
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      if (seen.at(x, y) != want.at(x, y) && wrong++ == 0)
        std::snprintf(first, sizeof first, "(%d,%d) is %06X, not %06X", x, y, seen.at(x, y),
                      want.at(x, y));
  if (wrong == 0) return "";
  return std::to_string(wrong) + " pixels differ, first " + first;
}
