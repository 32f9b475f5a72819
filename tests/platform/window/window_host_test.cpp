// What the window host draws, under SDL's dummy video driver, read back from
// the window's surface.

#include "platform/window/window_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "dummy_window_test.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/vga_palette.h"
#include "platform/screen/screen.h"

namespace {

class WindowHostDrawing : public DummyWindowTest {
 protected:
  void SetUp() override {
    DummyWindowTest::SetUp();
    if (HasFatalFailure()) return;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_TRUE(window) << "no window";
  }

  // The pixels of the window in colour, counted.
  long countOf(int colour) const {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || SDL_LockSurface(surface) != 0) return -1;
    const Rgb& rgb = kVgaPalette[colour];
    const Uint32 want = SDL_MapRGB(surface->format, rgb.r, rgb.g, rgb.b);
    long n = 0;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel;
        Uint32 v = 0;
        std::memcpy(&v, p, surface->format->BytesPerPixel);
        n += (v & ~surface->format->Amask) == (want & ~surface->format->Amask);
      }
    SDL_UnlockSurface(surface);
    return n;
  }

  SDL_Window* window = nullptr;
};

// One blank yellow-on-blue cell under the cursor, the rest black: the
// cursor's lines are the cell's yellow pixels. Its shape changes between
// two frames and nothing else does: the second frame shows the new shape's
// lines while the cursor is in its shown phase, and no cursor in the other,
// never the old shape. Rounds go on until the shown phase has been seen a
// few times.
TEST_F(WindowHostDrawing, AFrameWhereOnlyTheCursorShapeChangesShowsTheNewLines) {
  struct Shape {
    uint8_t start, end;
  };
  const Shape shapes[] = {{13, 14}, {0, 15}, {8, 15}};  // 2, 16 and 8 lines
  TextScreen& screen = textScreen();
  screen.attrAt(5, 3) = 0x1E;
  screen.cursorCol = 5;
  screen.cursorRow = 3;
  int shown = 0;
  for (int round = 0; round < 100000 && shown < 6; ++round) {
    const Shape& from = shapes[round % 3];
    const Shape& to = shapes[(round + 1) % 3];
    screen.cursorStart = from.start;
    screen.cursorEnd = from.end;
    host->pollKey();
    screen.cursorStart = to.start;
    screen.cursorEnd = to.end;
    host->pollKey();
    const long yellow = countOf(YELLOW), blue = countOf(BLUE);
    ASSERT_GT(yellow + blue, 0) << "the cell is not in the window";
    if (yellow == 0) continue;  // the cursor's hidden phase
    ++shown;
    // The picture is scaled, its edges maybe smoothed: the shape whose
    // share of the cell is nearest.
    const double lines = 16.0 * static_cast<double>(yellow) / static_cast<double>(yellow + blue);
    const Shape* seen = &shapes[0];
    for (const Shape& s : shapes)
      if (std::abs(s.end - s.start + 1 - lines) < std::abs(seen->end - seen->start + 1 - lines))
        seen = &s;
    ASSERT_EQ(seen->start, to.start)
        << "the cursor shows " << lines << " lines after its shape became " << int{to.start} << "-"
        << int{to.end};
  }
  EXPECT_GE(shown, 6) << "the cursor never showed";
}

}  // namespace
