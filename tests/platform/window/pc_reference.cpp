/*
 * Builds the expected window contents pixel by pixel and compares them with what was seen. Both
 * picture functions hand place a function giving the colour of one PC pixel; place renders that at
 * full size, then averages it into the box. The result serves pictureDifferences as the wanted
 * side.
 */
#include "pc_reference.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "platform/graphics/pc_fonts.h"
#include "platform/graphics/vga_palette.h"

namespace {

uint32_t rgb(int colour) {
  const Rgb& c = kVgaPalette[colour];
  return static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b;
}

// A picture of w x h PC pixels, each given by pixel(x, y), scaled into its
// box: a window pixel covers [x, x + 1) * w / box width of the picture, and
// takes each PC pixel's colour by the share of it that pixel covers.
Screenshot place(int w, int h, const std::function<uint32_t(int, int)>& pixel,
                 const PictureBox& at) {
  Screenshot shot{at.windowWidth, at.windowHeight,
                  std::vector<uint32_t>(at.windowWidth * at.windowHeight, 0)};
  std::vector<uint32_t> picture(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) picture[y * w + x] = pixel(x, y);
  // The PC pixels under window column (or row) o, with their shares.
  auto shares = [](int o, int picture, int box) {
    std::vector<std::pair<int, double>> s;
    // At 720 to 1024, column 1 covers 0.703 to 1.406: PC pixel 0 gets (1 - 0.703) / 0.703 = 0.42
    // and PC pixel 1 the other 0.58.
    double from = double(o) * picture / box, to = double(o + 1) * picture / box;
    for (int i = int(from); i < to && i < picture; ++i)
      s.push_back({i, (std::min(to, i + 1.0) - std::max(from, double(i))) / (to - from)});
    return s;
  };
  std::vector<std::vector<std::pair<int, double>>> columns;
  for (int ox = 0; ox < at.width; ++ox) columns.push_back(shares(ox, w, at.width));
  for (int oy = 0; oy < at.height; ++oy) {
    auto rows = shares(oy, h, at.height);
    for (int ox = 0; ox < at.width; ++ox) {
      const auto& cols = columns[ox];
      // The shares across and down each add up to 1, so a weighted sum stays within 0 to 255.
      double sum[3] = {0, 0, 0};
      for (auto [y, wy] : rows)
        for (auto [x, wx] : cols)
          for (int c = 0; c < 3; ++c)
            sum[c] += wx * wy * (picture[y * w + x] >> (16 - 8 * c) & 0xFF);
      int wx = at.x + ox, wy = at.y + oy;
      // A box may reach past the window; the part outside is dropped.
      if (wx < 0 || wy < 0 || wx >= at.windowWidth || wy >= at.windowHeight) continue;
      uint32_t v = 0;
      // Red goes in first and ends up highest; adding 0.5 rounds to the nearest value.
      for (int c = 0; c < 3; ++c) v = v << 8 | static_cast<uint32_t>(sum[c] + 0.5);
      shot.pixels[wy * at.windowWidth + wx] = v;
    }
  }
  return shot;
}

}  // namespace

Screenshot textPicture(const TextScreen& screen, bool blinkShown, const PictureBox& at) {
  // Cells count from 1: pixel (10, 17) is column 1, row 1 of the glyph in cell (2, 2).
  auto pixel = [&](int x, int y) {
    int code = screen.charAt(x / 9 + 1, y / 16 + 1);
    uint8_t attr = screen.attrAt(x / 9 + 1, y / 16 + 1);
    int column = x % 9;
    uint8_t bits = kPcFont8x16[code][y % 16];
    // The ninth column: the eighth again for the line-drawing characters.
    bool lit = column < 8 ? bits >> (7 - column) & 1 : code >= 0xC0 && code <= 0xDF && (bits & 1);
    bool hidden = (attr & 0x80) && !blinkShown;
    // Bit 7 is the blink flag, so the background has three bits: 0xCE is colour 14 on colour 4,
    // blinking.
    return lit && !hidden ? rgb(attr & 0x0F) : rgb(attr >> 4 & 0x07);
  };
  return place(720, 400, pixel, at);
}

Screenshot graphicsPicture(const RgbImage& image, const PictureBox& at) {
  return place(
      image.width, image.height, [&](int x, int y) { return image.at(x, y); }, at);
}

namespace {

// Compares the low three bytes; whatever the top byte holds is ignored.
bool near(uint32_t a, uint32_t b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
  return true;
}

}  // namespace

std::string pictureDifferences(const Screenshot& seen, const Screenshot& want, int tolerance) {
  // Sizes come first because the loop below reads both pictures at want's coordinates.
  if (seen.width != want.width || seen.height != want.height)
    return "the window is " + std::to_string(seen.width) + "x" + std::to_string(seen.height) +
           ", not " + std::to_string(want.width) + "x" + std::to_string(want.height);
  long wrong = 0;
  char first[96] = "";
  // The count goes up just for pixels that differ, and its old value 0 picks the first of them,
  // row by row from the top.
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      if (!near(seen.at(x, y), want.at(x, y), tolerance) && wrong++ == 0)
        std::snprintf(first, sizeof first, "(%d,%d) is %06X, not %06X", x, y, seen.at(x, y),
                      want.at(x, y));
  if (wrong == 0) return "";
  return std::to_string(wrong) + " pixels differ, first " + first;
}
