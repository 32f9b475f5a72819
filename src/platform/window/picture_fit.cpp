/*
 * Picks whole-number scales for a picture and centres the result, searching unequal pairs only
 * when the picture itself is not 4:3.
 */
#include "platform/window/picture_fit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPcAspect = 4.0 / 3.0;
constexpr double kAspectTolerance = 0.12;  // on the log of the ratio

PictureFit placed(int w, int h, int sx, int sy, int outW, int outH) {
  int width = w * sx, height = h * sy;
  return {sx, sy, (outW - width) / 2, (outH - height) / 2, width, height};
}

}  // namespace

PictureFit fitPicture(int w, int h, int outW, int outH) {
  int uniform = std::max(1, std::min(outW / w, outH / h));
  if (w * 3 == h * 4) return placed(w, h, uniform, uniform, outW, outH);
  int bestX = 0, bestY = 0;
  for (int sx = 1; w * sx <= outW; ++sx) {
    for (int sy = 1; h * sy <= outH; ++sy) {
      double aspect = static_cast<double>(w * sx) / (h * sy);
      // The log weighs too wide and too narrow alike: 720x400 at 2x3 is 1.2, log(0.9) = -0.105,
      // accepted; at 1x1 it is 1.8, 0.30, rejected.
      if (std::abs(std::log(aspect / kPcAspect)) > kAspectTolerance) continue;
      if (sx * sy > bestX * bestY) bestX = sx, bestY = sy;
    }
  }
  if (bestX == 0) return placed(w, h, uniform, uniform, outW, outH);
  return placed(w, h, bestX, bestY, outW, outH);
}
