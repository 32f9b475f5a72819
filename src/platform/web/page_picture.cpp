// The picture the page puts on its canvas, drawn here by the window's own
// code: the PC's screen scaled sharp to the canvas's device pixels, and after
// each change only the rectangles that show it, which are all the page
// copies onto the canvas. The page's side is page.js (its `Picture`).

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics/framebuffer.h"
#include "platform/picture/pc_picture.h"
#include "platform/picture/picture_fit.h"
#include "platform/picture/screen_picture.h"
#include "platform/screen/screen.h"

namespace {

struct Canvas {
  ScreenPicture picture;
  int width = 0, height = 0;
  PictureFit box{};              // where the picture lies on the canvas
  std::vector<uint32_t> pixels;  // RGBA bytes, as the canvas's ImageData holds them
  std::vector<int32_t> rects;    // x, y, width, height of each changed one
};

Canvas& canvas() {
  static Canvas c;
  return c;
}

// 0xAARRGGBB to the bytes R, G, B, A of a little-endian word.
void toCanvasOrder(uint32_t* row, int width, int height, int stride) {
  for (int y = 0; y < height; ++y, row += stride)
    for (int x = 0; x < width; ++x) {
      uint32_t v = row[x];
      row[x] = (v & 0xFF00FF00u) | (v >> 16 & 0xFF) | (v & 0xFF) << 16;
    }
}

}  // namespace

extern "C" {

// The canvas at width x height device pixels, ms into the blink: how many
// rectangles changed since the last call (none when nothing did), each in
// vectorium_frame_rects() as x, y, width, height, the canvas's pixels in
// vectorium_frame_pixels().
EMSCRIPTEN_KEEPALIVE int vectorium_frame(int width, int height, double ms) {
  Canvas& c = canvas();
  if (width < 1 || height < 1) return 0;
  ScreenPicture::Update update =
      c.picture.update(textScreen(), framebuffer(), static_cast<int64_t>(ms), width, height);
  c.rects.clear();
  c.box = update.fit;
  if (update.whole) {
    c.width = width;
    c.height = height;
    c.pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    c.rects = {0, 0, width, height};
  }
  for (const PixelRect& area : update.areas) {
    uint32_t* at = c.pixels.data() + static_cast<size_t>(area.y) * width + area.x;
    c.picture.scale(area, at, width);
    toCanvasOrder(at, area.width, area.height, width);
    if (!update.whole) c.rects.insert(c.rects.end(), {area.x, area.y, area.width, area.height});
  }
  return static_cast<int>(c.rects.size() / 4);
}

EMSCRIPTEN_KEEPALIVE const int32_t* vectorium_frame_rects() {
  return canvas().rects.data();
}

// RGBA, row by row, of the size last asked for.
EMSCRIPTEN_KEEPALIVE const uint32_t* vectorium_frame_pixels() {
  return canvas().pixels.data();
}

// x, y, width and height of the picture's 4:3 box on the canvas.
EMSCRIPTEN_KEEPALIVE const int32_t* vectorium_frame_box() {
  static int32_t box[4];
  const PictureFit& fit = canvas().box;
  box[0] = fit.x, box[1] = fit.y, box[2] = fit.width, box[3] = fit.height;
  return box;
}

// The page lost its canvas's pixels (a new canvas, a context given back).
EMSCRIPTEN_KEEPALIVE void vectorium_frame_lost() {
  canvas().picture.forget();
}

// Milliseconds from ms until the screen as it is blinks; -1 when nothing on
// it blinks, and the page sleeps until the program draws.
EMSCRIPTEN_KEEPALIVE int vectorium_ms_until_blink(double ms) {
  return static_cast<int>(
      ScreenPicture::msUntilBlink(textScreen(), framebuffer(), static_cast<int64_t>(ms)));
}

// The text screen: its 4000 bytes, character and attribute by cell, then
// the cursor's column, row, first and last scan line; null while the
// graphics screen is shown.
EMSCRIPTEN_KEEPALIVE const uint8_t* vectorium_text_screen() {
  static uint8_t out[kScreenBytes + 4];
  if (framebuffer().active) return nullptr;
  const TextScreen& screen = textScreen();
  std::copy(screen.memory.begin(), screen.memory.end(), out);
  out[kScreenBytes] = static_cast<uint8_t>(screen.cursorCol);
  out[kScreenBytes + 1] = static_cast<uint8_t>(screen.cursorRow);
  out[kScreenBytes + 2] = screen.cursorStart;
  out[kScreenBytes + 3] = screen.cursorEnd;
  return out;
}

// VGA colour c as 0xRRGGBB, for the page's drawings in the program's colours.
EMSCRIPTEN_KEEPALIVE int vectorium_vga_colour(int c) {
  return static_cast<int>(vgaPixel(static_cast<uint8_t>(c)) & 0xFFFFFF);
}

// For the tests: the PC's picture at its own size, as width, height and the
// RGBA pixels; a text screen with its blinking characters shown and no
// cursor, as the native program's captures keep it.
EMSCRIPTEN_KEEPALIVE const uint32_t* vectorium_pc_picture() {
  static std::vector<uint32_t> out;
  const Framebuffer& fb = framebuffer();
  int w = fb.active ? kGraphicsWidth : kTextPictureWidth;
  int h = fb.active ? kGraphicsHeight : kTextPictureHeight;
  out.resize(2 + static_cast<size_t>(w) * h);
  out[0] = w;
  out[1] = h;
  if (fb.active) {
    drawGraphicsPicture(fb, out.data() + 2);
  } else {
    TextScreen screen = textScreen();
    screen.cursorStart = 1, screen.cursorEnd = 0;
    drawTextPicture(screen, {.characters = true, .cursor = false}, out.data() + 2);
  }
  toCanvasOrder(out.data() + 2, w, h, w);
  return out.data();
}

// For the tests: cells (4000 bytes) and a cursor put on the text screen, as
// the program would put them.
EMSCRIPTEN_KEEPALIVE void vectorium_put_text(const uint8_t* cells, int col, int row, int start,
                                             int end) {
  TextScreen& screen = textScreen();
  std::copy(cells, cells + kScreenBytes, screen.memory.begin());
  screen.cursorCol = col;
  screen.cursorRow = row;
  screen.cursorStart = static_cast<uint8_t>(start);
  screen.cursorEnd = static_cast<uint8_t>(end);
}
}
