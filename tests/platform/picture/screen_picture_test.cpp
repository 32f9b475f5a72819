// The screen on an output of any size: after a change, the areas a host
// must send again are those of the cells (or the graphics rows) that look
// different and no more, and the output kept up to date with them is the
// picture drawn afresh.

#include "platform/picture/screen_picture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/picture/pc_picture.h"
#include "platform/picture/sharp_scaler.h"

void PrintTo(const PixelRect& r, std::ostream* os) {
  *os << r.width << "x" << r.height << " at " << r.x << "," << r.y;
}

void PrintTo(const PictureFit& f, std::ostream* os) {
  *os << f.width << "x" << f.height << " at " << f.x << "," << f.y;
}

namespace {

// What the program shows at a moment, and the output it is shown on.
struct Moment {
  TextScreen text;
  std::shared_ptr<Framebuffer> fb;
  int64_t ms = 0;
  int width = 1366, height = 768;  // a box of 1024x768 at x 171: edges are mixed
};

// A text screen with a blinking word at (10, 5)-(12, 5) and the cursor at (40, 20).
Moment textMoment() {
  Moment m;
  resetTextScreen();
  m.text = textScreen();
  for (int col = 10; col <= 12; ++col) {
    m.text.charAt(col, 5) = 'A';
    m.text.attrAt(col, 5) = 0xCE;
  }
  m.text.cursorCol = 40;
  m.text.cursorRow = 20;
  m.text.cursorStart = 13;
  m.text.cursorEnd = 14;
  m.fb = std::make_shared<Framebuffer>();
  m.fb->pixels.fill(0);
  m.fb->active = false;
  m.fb->background = 0;
  m.fb->changes = 0;
  return m;
}

Moment graphicsMoment() {
  Moment m = textMoment();
  m.fb->active = true;
  for (int x = 0; x < kGraphicsWidth; ++x) m.fb->pixels[200 * kGraphicsWidth + x] = 14;
  return m;
}

PixelRect cells(int row, int first, int last) {
  return {(first - 1) * kCellWidth, (row - 1) * kCellHeight, (last - first + 1) * kCellWidth,
          kCellHeight};
}

struct ChangeCase {
  const char* name;
  std::function<Moment()> before;
  std::function<void(Moment&)> change;
  bool whole;
  std::vector<PixelRect> changed;  // of the PC's picture; with whole, all of it
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

const ChangeCase kChangeCases[] = {
    {"NothingChanged", textMoment, [](Moment&) {}, false, {}},
    {"CursorBlinksOff", textMoment, [](Moment& m) { m.ms = 115; }, false, {cells(20, 40, 40)}},
    // At 229 ms the cursor shows again, the blinking characters go.
    {"CharactersBlinkOff", textMoment, [](Moment& m) { m.ms = 229; }, false, {cells(5, 10, 12)}},
    {"NoBlinkShownWithoutBlinkingCellsOrCursor",
     [] {
       Moment m = textMoment();
       m.text.attrAt(10, 5) = m.text.attrAt(11, 5) = m.text.attrAt(12, 5) = 0x4E;
       m.text.cursorStart = 14, m.text.cursorEnd = 0;
       return m;
     },
     [](Moment& m) { m.ms = 343; },
     false,
     {}},
    {"CharactersWrittenAcrossARowAndInTheCorner",
     textMoment,
     [](Moment& m) {
       m.text.charAt(5, 2) = 'B';
       m.text.attrAt(70, 2) = 0x1F;
       m.text.charAt(80, 25) = 'C';
     },
     false,
     {cells(2, 5, 70), cells(25, 80, 80)}},
    {"CursorShape",
     textMoment,
     [](Moment& m) { m.text.cursorStart = 0; },
     false,
     {cells(20, 40, 40)}},
    {"CursorMoved",
     textMoment,
     [](Moment& m) { m.text.cursorCol = 41; },
     false,
     {cells(20, 40, 41)}},
    {"Resized",
     textMoment,
     [](Moment& m) { m.width = 1280, m.height = 960; },
     true,
     {{0, 0, kTextPictureWidth, kTextPictureHeight}}},
    {"GraphicsRowsDrawn",
     graphicsMoment,
     [](Moment& m) {
       m.fb->pixels[100 * kGraphicsWidth + 3] = 4;
       m.fb->pixels[102 * kGraphicsWidth + 600] = 9;
       ++m.fb->changes;
     },
     false,
     {{0, 100, kGraphicsWidth, 3}}},
    {"GraphicsCountedButUnchanged", graphicsMoment, [](Moment& m) { ++m.fb->changes; }, false, {}},
    {"TextToGraphics",
     textMoment,
     [](Moment& m) { m.fb->active = true; },
     true,
     {{0, 0, kGraphicsWidth, kGraphicsHeight}}},
};

// An output a host keeps up to date from the updates.
struct Output {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;

  ScreenPicture::Update show(ScreenPicture& picture, const Moment& m) {
    ScreenPicture::Update update = picture.update(m.text, *m.fb, m.ms, m.width, m.height);
    if (update.whole) {
      width = m.width, height = m.height;
      pixels.assign(static_cast<size_t>(width) * height, 0xFF000000u);
    }
    for (const PixelRect& area : update.areas)
      picture.scale(area, pixels.data() + area.y * width + area.x, width);
    return update;
  }
};

class ScreenPictureChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ScreenPictureChanges, SendOnlyTheAreasThatLookDifferentAndKeepTheOutputWhole) {
  const ChangeCase& c = GetParam();
  Moment m = c.before();
  ScreenPicture picture;
  Output output;
  ASSERT_TRUE(output.show(picture, m).whole);
  c.change(m);
  ScreenPicture::Update update = output.show(picture, m);
  EXPECT_EQ(update.whole, c.whole);

  // The areas are the scaler's for the PC pixels that changed, on the box.
  const PictureFit fit = fitPicture(m.width, m.height);
  SharpScaler scaler;
  scaler.resize(m.fb->active ? kGraphicsWidth : kTextPictureWidth,
                m.fb->active ? kGraphicsHeight : kTextPictureHeight, fit.width, fit.height);
  std::vector<PixelRect> want;
  for (const PixelRect& pc : c.changed) {
    PixelRect box = scaler.affected(pc);
    want.push_back({fit.x + box.x, fit.y + box.y, box.width, box.height});
  }
  EXPECT_EQ(update.areas, want);
  EXPECT_EQ(update.fit, fit) << "where the box is, said whether or not anything changed";

  ScreenPicture fresh;
  Output afresh;
  afresh.show(fresh, m);
  EXPECT_TRUE(output.pixels == afresh.pixels) << "the output kept up to date is not the picture";
}

INSTANTIATE_TEST_SUITE_P(Changes, ScreenPictureChanges, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenPictureBlink, WakesForTheCursorOrBlinkingCharactersAndNeverForGraphics) {
  Moment m = textMoment();
  EXPECT_EQ(ScreenPicture::msUntilBlink(m.text, *m.fb, 0), 115);
  m.text.cursorStart = 14, m.text.cursorEnd = 0;
  EXPECT_EQ(ScreenPicture::msUntilBlink(m.text, *m.fb, 0), 229);
  m.text.attrAt(10, 5) = m.text.attrAt(11, 5) = m.text.attrAt(12, 5) = 0x4E;
  EXPECT_EQ(ScreenPicture::msUntilBlink(m.text, *m.fb, 0), -1);
  Moment g = graphicsMoment();
  EXPECT_EQ(ScreenPicture::msUntilBlink(g.text, *g.fb, 0), -1);
}

}  // namespace
