// The scaler: nearest neighbour at whole-number sizes, a PC pixel's own
// colour wherever a window pixel lies inside it, a mix only across an edge,
// and the changed area it reports holding every pixel a change touches.

#include "platform/picture/sharp_scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct Picture {
  int width, height;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

Picture randomPicture(int w, int h, unsigned seed) {
  std::mt19937 random(seed);
  Picture p{w, h, std::vector<uint32_t>(w * h)};
  for (uint32_t& px : p.pixels) px = 0xFF000000u | (random() & 0xFFFFFF);
  return p;
}

std::vector<uint32_t> scaleWhole(const SharpScaler& s, const Picture& p) {
  std::vector<uint32_t> out(s.boxWidth() * s.boxHeight());
  s.scale(p.pixels.data(), {0, 0, s.boxWidth(), s.boxHeight()}, out.data());
  return out;
}

TEST(SharpScaler, WholeNumberSizesAreNearestNeighbourPixelForPixel) {
  Picture p = randomPicture(9, 5, 1);
  for (auto [sx, sy] : {std::pair{1, 1}, {2, 2}, {2, 3}, {4, 5}}) {
    SharpScaler s;
    s.resize(9, 5, 9 * sx, 5 * sy);
    std::vector<uint32_t> out = scaleWhole(s, p);
    for (int y = 0; y < 5 * sy; ++y)
      for (int x = 0; x < 9 * sx; ++x)
        ASSERT_EQ(out[y * 9 * sx + x], p.at(x / sx, y / sy))
            << sx << "x" << sy << " at " << x << "," << y;
  }
}

// The box's pixel o covers [o, o + 1) * picture / box of the picture.
bool inside(int o, int picture, int box) {
  return o * picture / box == ((o + 1) * picture - 1) / box;
}

uint8_t channel(uint32_t px, int shift) {
  return px >> shift & 0xFF;
}

TEST(SharpScaler, AWindowPixelInsideAPcPixelIsItsColourAndOnlyEdgesAreMixed) {
  // As the text screen goes to 1024x768: 1.42 by 1.92.
  const int w = 45, h = 25, boxW = 64, boxH = 48;
  Picture p = randomPicture(w, h, 2);
  SharpScaler s;
  s.resize(w, h, boxW, boxH);
  std::vector<uint32_t> out = scaleWhole(s, p);
  int mixed = 0;
  for (int y = 0; y < boxH; ++y)
    for (int x = 0; x < boxW; ++x) {
      uint32_t seen = out[y * boxW + x];
      int px = x * w / boxW, py = y * h / boxH;
      if (inside(x, w, boxW) && inside(y, h, boxH)) {
        ASSERT_EQ(seen, p.at(px, py)) << x << "," << y;
        continue;
      }
      ++mixed;
      // Between the colours of the PC pixels it straddles, channel by channel.
      int px2 = std::min(px + 1, w - 1), py2 = std::min(py + 1, h - 1);
      for (int shift = 0; shift < 24; shift += 8) {
        uint8_t c[] = {channel(p.at(px, py), shift), channel(p.at(px2, py), shift),
                       channel(p.at(px, py2), shift), channel(p.at(px2, py2), shift)};
        EXPECT_GE(channel(seen, shift), *std::min_element(c, c + 4)) << x << "," << y;
        EXPECT_LE(channel(seen, shift), *std::max_element(c, c + 4)) << x << "," << y;
      }
    }
  // 45 and 64 (25 and 48) have no common factor: each inner edge between
  // PC pixels falls inside one window column (row), never on a boundary.
  EXPECT_EQ(mixed, boxW * boxH - (boxW - (w - 1)) * (boxH - (h - 1)));
}

TEST(SharpScaler, TheAffectedAreaHoldsEveryPixelAChangeTouchesAndLittleMore) {
  const int w = 72, h = 40, boxW = 102, boxH = 77;
  Picture before = randomPicture(w, h, 3), after = before;
  const PixelRect changed{18, 16, 9, 8};  // one cell's worth
  for (int y = changed.y; y < changed.y + changed.height; ++y)
    for (int x = changed.x; x < changed.x + changed.width; ++x)
      after.pixels[y * w + x] ^= 0x00FFFFFF;
  SharpScaler s;
  s.resize(w, h, boxW, boxH);
  std::vector<uint32_t> a = scaleWhole(s, before), b = scaleWhole(s, after);
  PixelRect area = s.affected(changed);
  for (int y = 0; y < boxH; ++y)
    for (int x = 0; x < boxW; ++x) {
      bool in = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      if (!in) {
        ASSERT_EQ(a[y * boxW + x], b[y * boxW + x]) << x << "," << y << " changed outside";
      }
    }
  // The change's own size, plus at most the pixel straddling each edge.
  EXPECT_LE(area.width, changed.width * boxW / w + 2);
  EXPECT_LE(area.height, changed.height * boxH / h + 2);
  // Scaling just the area gives what the whole did there.
  std::vector<uint32_t> part(area.width * area.height);
  s.scale(after.pixels.data(), area, part.data());
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      ASSERT_EQ(part[y * area.width + x], b[(area.y + y) * boxW + area.x + x]);
}

}  // namespace
