#include "platform/picture/picture_fit.h"

#include <algorithm>

#include "platform/graphics/framebuffer.h"

namespace {

constexpr int kSnapPercent = 95;
constexpr int kMinWidth = 720, kMinHeight = 540;

// The largest 4:3 size of at most w x h, rounded to the nearest pixel.
WindowSize fourByThree(int w, int h) {
  if (w * 3 >= h * 4) return {std::max(1, (h * 8 + 3) / 6), std::max(1, h)};
  return {std::max(1, w), std::max(1, (w * 6 + 4) / 8)};
}

}  // namespace

PictureFit fitPicture(int outW, int outH) {
  WindowSize box = fourByThree(outW, outH);
  int whole = std::min(box.width / kGraphicsWidth, box.height / kGraphicsHeight);
  if (whole > 0 && whole * kGraphicsHeight * 100 >= box.height * kSnapPercent)
    box = {whole * kGraphicsWidth, whole * kGraphicsHeight};
  return {(outW - box.width) / 2, (outH - box.height) / 2, box.width, box.height};
}

WindowSize firstWindowSize(int usableW, int usableH) {
  // Whole pixels inside the range: its low end rounded up, its high end down.
  int low = (usableH * 80 + 99) / 100, high = usableH * 90 / 100;
  int height = high / kGraphicsHeight * kGraphicsHeight;
  if (height < low) height = usableH * 85 / 100;
  height = std::max(height, kMinHeight);
  int width = std::max(kMinWidth, (height * 8 + 3) / 6);
  return fourByThree(std::min(width, usableW), std::min(height, usableH));
}
