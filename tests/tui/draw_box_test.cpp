/*
 * Draws boxes on the emulated text screen and checks which cells changed, by character and by
 * attribute. The tests cover how a bad rectangle is corrected, when a shadow is drawn, and what
 * drawBox leaves untouched. Loops reset or refill the screen before drawing, because findBox() and
 * the attribute checks would otherwise pick up the previous case.
 */
#include "tui/draw_box.h"

#include "platform/screen/console.h"
#include "platform/screen/screen.h"
#include "support/pc_test.h"

namespace {

class DrawBoxTest : public PcTest {
 protected:
  // Where the frame's corners landed: the cells that hold a corner glyph.
  struct Box {
    int left, top, right, bottom;
    bool operator==(const Box&) const = default;
  };
  static Box findBox() {
    Box b{0, 0, 0, 0};
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        uint8_t g = textScreen().charAt(c, r);
        // Columns count from 1, so a left of 0 means no corner yet and the first top-left glyph
        // wins. Single and double corners both count, and a screen without a frame gives all
        // zeros.
        if ((g == 0xDA || g == 0xC9) && b.left == 0) b.left = c, b.top = r;
        if (g == 0xD9 || g == 0xBC) b.right = c, b.bottom = r;
      }
    return b;
  }
};

TEST_F(DrawBoxTest, CorrectsTheRectangleInOrder) {
  struct Case {
    int l, t, r, b;
    Box expected;
  };
  // Left is compared with right as passed, before right is corrected. For 5, 8, 1, 7 left is not
  // below 1, so it becomes 1, and right then becomes 80; correcting right first would have kept
  // left at 5.
  const Case cases[] = {
      {0, 0, 100, 30, {1, 1, 80, 25}},
      {50, 5, 40, 10, {1, 5, 40, 10}},  // left not below right as passed
      {80, 3, 90, 6, {1, 3, 80, 6}},    // left above 79
      {5, 25, 10, 30, {5, 1, 10, 25}},  // top above 24
      {5, 8, 1, 7, {1, 1, 80, 7}},      // right below 2; top not below bottom
      {10, 4, 20, 9, {10, 4, 20, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "drawBox(" << c.l << ", " << c.t << ", " << c.r << ", " << c.b << ")");
    resetTextScreen();
    drawBox(c.l, c.t, c.r, c.b, 0x10, 0x1A, 0);
    EXPECT_EQ(findBox(), c.expected);
  }
}

TEST_F(DrawBoxTest, DoubleFrameOverRowsTwoToTwentyFiveLeavesRowOne) {
  textScreen().charAt(1, 1) = 'M';
  // The box reaches the right and bottom edges, so the shadow flag has no effect here.
  drawBox(1, 2, 80, 25, 0x10, 0x1A, kBoxDouble | kBoxShadow);
  EXPECT_EQ(text(1, 1, 1), "M");
  EXPECT_EQ(attr(1, 1), 0x07);
  EXPECT_EQ(text(2), "╔" + repeated("═", 78) + "╗");
  EXPECT_EQ(text(13, 1, 2), "║ ");
  EXPECT_EQ(text(25, 79, 80), "═╝");
  EXPECT_EQ(attr(1, 13), 0x1A);
  EXPECT_TRUE(allAttr(2, 3, 79, 24, 0x10));
}

TEST_F(DrawBoxTest, ShadowIsDrawnWholeOrNotAtAll) {
  // A shadow changes attributes only: the characters under it stay.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) textScreen().charAt(c, r) = 'x', textScreen().attrAt(c, r) = 0x5E;
  // The shadow lies two columns right and one row down: for right 78 and bottom 24 it fills
  // columns 79 and 80 from row 11, and row 25 from column 60 + 2 = 62. That is the last position
  // where it fits.
  drawBox(60, 10, 78, 24, 0x70, 0x74, kBoxShadow);
  EXPECT_TRUE(allAttr(79, 11, 80, 25, 0x07));
  EXPECT_TRUE(allAttr(62, 25, 80, 25, 0x07));
  EXPECT_EQ(attr(61, 25), 0x5E);
  EXPECT_EQ(attr(79, 10), 0x5E);
  EXPECT_EQ(text(25, 62, 80), std::string(19, 'x'));

  struct Case {
    int r, b;
  };
  // Right 79 would need column 81 and bottom 25 would need row 26, so in both cases the whole
  // shadow is dropped rather than clipped.
  for (Case c : {Case{79, 20}, Case{70, 25}}) {
    SCOPED_TRACE(testing::Message() << "right " << c.r << ", bottom " << c.b);
    resetTextScreen();
    // A reset screen already has the shadow's attribute 0x07, so another one is needed to make a
    // stray shadow visible.
    for (int r = 1; r <= 25; ++r)
      for (int col = 1; col <= 80; ++col) textScreen().attrAt(col, r) = 0x5E;
    drawBox(60, 10, c.r, c.b, 0x70, 0x74, kBoxShadow);
    EXPECT_TRUE(allAttr(1, 1, 59, 25, 0x5E));
    if (c.r < 80) {
      EXPECT_TRUE(allAttr(c.r + 1, 1, 80, 25, 0x5E));
    }
  }
}

TEST_F(DrawBoxTest, TitleBoxShadowMatchesTheMainScreen) {
  drawBox(6, 4, 74, 22, 0x70, 0x74, kBoxShadow);
  EXPECT_TRUE(allAttr(75, 5, 76, 23, 0x07));
  EXPECT_TRUE(allAttr(8, 23, 76, 23, 0x07));
  EXPECT_EQ(attr(75, 4), 0x07);  // untouched, as before
  EXPECT_EQ(text(4, 6, 7), "┌─");
  EXPECT_EQ(text(22, 73, 74), "─┘");
}

TEST_F(DrawBoxTest, TwoRowBoxHasNoInterior) {
  drawBox(10, 5, 14, 6, 0x70, 0x74, 0);
  EXPECT_EQ(text(5, 10, 14), "┌───┐");
  EXPECT_EQ(text(6, 10, 14), "└───┘");
}

TEST_F(DrawBoxTest, NoRoomForABoxWritesNothing) {
  for (int bottom : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "bottom " << bottom);
    resetTextScreen();
    // Top 3 is not above the bottom, so it falls back to 1, which still leaves fewer than the two
    // rows a frame needs. A right edge that is too small is widened to 80, but a bottom this small
    // is refused.
    drawBox(5, 3, 20, bottom, 0x70, 0x74, kBoxShadow);
    EXPECT_TRUE(allAttr(1, 1, 80, 25, 0x07));
    EXPECT_EQ(text(1), std::string(80, ' '));
  }
}

TEST_F(DrawBoxTest, LeavesCursorWindowAndAttributeAlone) {
  window(3, 3, 30, 10);
  // The position is relative to the window, so curX and curY must read back as 4 and 2, not as
  // screen coordinates.
  gotoxy(4, 2);
  textattr(0x1E);
  drawBox(1, 1, 40, 12, 0x70, 0x74, kBoxShadow);
  TextInfo info;
  gettextinfo(&info);
  EXPECT_EQ(info.attribute, 0x1E);
  EXPECT_EQ(info.winLeft, 3);
  EXPECT_EQ(info.curX, 4);
  EXPECT_EQ(info.curY, 2);
}

}  // namespace
