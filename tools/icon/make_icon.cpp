// Draws the program's icon from its own chart: a result is put in hand, the
// chart drawn into the graphics screen as the program draws it, and a square
// around its columns written as a PNG of the size asked for, each icon pixel
// the colour most of the chart pixels under it have.
//
//   make_icon SIZE OUTPUT.png

#include <png.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/scoring.h"
#include "model/test_record.h"
#include "platform/graphics/framebuffer.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/vga_palette.h"
#include "results/result_chart.h"

namespace {

// The axes, the columns and their names; the square icon is centred on them
// and black above and below.
constexpr int kPartLeft = 26, kPartTop = 50, kPartRight = 590, kPartBottom = 345;
constexpr int kSide = kPartRight - kPartLeft;
constexpr int kLeft = kPartLeft, kTop = (kPartTop + kPartBottom - kSide) / 2;

// A result that shows every kind of column: the leading scale, the lowest
// and those between.
void putResultInHand() {
  resetCurrentTest();
  CurrentTest.status = ResultStatus::Unsaved;
  CurrentTest.personName = "";
  CurrentTest.scores = {6, 3, 8, 1, 5};
  CurrentTest.maxScore = 8;
  CurrentTest.minScore = 1;
}

// The colour most pixels of the block under icon pixel (x, y) show, the
// background only where nothing else is: a dotted or hatched fill comes out
// whole in its colour, a line stays.
uint8_t blockColour(const Framebuffer& fb, int x, int y, int size) {
  std::array<int, 16> count{};
  int x0 = kLeft + x * kSide / size, x1 = kLeft + (x + 1) * kSide / size;
  int y0 = kTop + y * kSide / size, y1 = kTop + (y + 1) * kSide / size;
  for (int py = y0; py < y1; ++py)
    for (int px = x0; px < x1; ++px) {
      bool in = px >= kPartLeft && py >= kPartTop && px < kPartRight && py < kPartBottom;
      if (in) ++count[fb.shownAt(px, py)];
    }
  count[fb.background] = 0;
  int best = fb.background;
  for (int c = 0; c < 16; ++c)
    if (count[c] > count[best]) best = c;
  return static_cast<uint8_t>(best);
}

bool writePng(const std::vector<uint8_t>& rgb, int size, const char* path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
}

}  // namespace

int main(int argc, char** argv) {
  int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 16 || size > kSide) {
    std::fprintf(stderr, "usage: make_icon SIZE OUTPUT.png (SIZE 16-%d)\n", kSide);
    return 2;
  }
  putResultInHand();
  if (!drawResultChart()) return 1;
  const Framebuffer& fb = framebuffer();
  std::vector<uint8_t> rgb;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Rgb& c = kVgaPalette[blockColour(fb, x, y, size)];
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  if (!writePng(rgb, size, argv[2])) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
