/*
 * Scales a picture into a box, blending at most two neighbouring picture pixels in each direction
 * by how much of the output pixel they cover. resize works out the pixels and weights for each
 * output column and row; scale and affected only read those tables, so resize must come first.
 * Areas on the output side count from the box's corner.
 */
#include "platform/picture/sharp_scaler.h"

#include <algorithm>

void SharpScaler::resize(int pictureW, int pictureH, int boxW, int boxH) {
  pictureWidth_ = pictureW;
  columns_ = taps(pictureW, boxW);
  rows_ = taps(pictureH, boxH);
}

// Output pixel o covers the picture from o * picture / box to (o + 1) *
// picture / box, counted here in box-ths of a picture pixel to stay whole.
std::vector<SharpScaler::Tap> SharpScaler::taps(int picture, int box) {
  std::vector<Tap> t(box);
  for (int o = 0; o < box; ++o) {
    // For 2 picture pixels in a box of 3, output pixel 1 covers 2 to 4 with the edge at 3, so its
    // weight is 128: half of each.
    long from = static_cast<long>(o) * picture, to = from + picture;
    int i = static_cast<int>(from / box);
    long edge = static_cast<long>(i + 1) * box;
    // The last picture pixel has no neighbour, so it stands alone rather than reading past the
    // end.
    if (to <= edge || i + 1 >= picture) {
      t[o] = {i, i, 0};
      continue;
    }
    // A box smaller than the picture covers more than two; the nearer two do.
    int weight = static_cast<int>(std::min<long>(256, ((to - edge) * 256 + picture / 2) / picture));
    t[o] = weight == 256 ? Tap{i + 1, i + 1, 0} : Tap{i, i + 1, weight};
  }
  return t;
}

int SharpScaler::firstAffected(const std::vector<Tap>& taps, int from) {
  auto it = std::find_if(taps.begin(), taps.end(), [&](const Tap& t) {
    // A weight can round down to 0 with second still set; that neighbour adds nothing, so it does
    // not count.
    return t.second >= from && (t.weight > 0 || t.first >= from);
  });
  return static_cast<int>(it - taps.begin());
}

int SharpScaler::lastAffected(const std::vector<Tap>& taps, int to) {
  // The search from the end relies on the taps' picture pixels never decreasing.
  auto it = std::find_if(taps.rbegin(), taps.rend(), [&](const Tap& t) { return t.first < to; });
  return static_cast<int>(taps.rend() - it) - 1;
}

PixelRect SharpScaler::affected(const PixelRect& changed) const {
  if (changed.empty()) return {0, 0, 0, 0};
  int x0 = firstAffected(columns_, changed.x);
  int x1 = lastAffected(columns_, changed.x + changed.width);
  int y0 = firstAffected(rows_, changed.y);
  int y1 = lastAffected(rows_, changed.y + changed.height);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

namespace {

// Channel by channel; a mix of equal colours is that colour exactly.
uint32_t mix(uint32_t a, uint32_t b, uint32_t c, uint32_t d, int wx, int wy) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    int top = ((a >> shift) & 0xFF) * (256 - wx) + ((b >> shift) & 0xFF) * wx;
    int bottom = ((c >> shift) & 0xFF) * (256 - wx) + ((d >> shift) & 0xFF) * wx;
    // The weights total 65536, so adding 32768 before the shift rounds to nearest: 0 and 255 mixed
    // half and half across give 128.
    uint32_t v = static_cast<uint32_t>(top * (256 - wy) + bottom * wy + 32768) >> 16;
    out |= v << shift;
  }
  return out;
}

}  // namespace

void SharpScaler::scale(const uint32_t* picture, const PixelRect& area, uint32_t* out,
                        int stride) const {
  // A stride of 0 means rows packed without a gap.
  if (stride == 0) stride = area.width;
  for (int y = area.y; y < area.y + area.height; ++y, out += stride - area.width) {
    const Tap& row = rows_[y];
    const uint32_t* upper = picture + static_cast<long>(row.first) * pictureWidth_;
    const uint32_t* lower = picture + static_cast<long>(row.second) * pictureWidth_;
    for (int x = area.x; x < area.x + area.width; ++x) {
      const Tap& col = columns_[x];
      // With no blending either way the pixel is copied, which keeps whole-number sizes exact.
      if (col.weight == 0 && row.weight == 0)
        *out++ = upper[col.first];
      else
        *out++ = mix(upper[col.first], upper[col.second], lower[col.first], lower[col.second],
                     col.weight, row.weight);
    }
  }
}
