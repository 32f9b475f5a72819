/*
 * Draws with the initgraph family of calls and reads the result back, mostly pixel by pixel with
 * getpixel, otherwise from the framebuffer's own fields: its mode flag, background, change counter
 * and list of kept texts. The fixture has graphics mode on before a test body runs, so tests draw
 * at once and call initgraph again only to get a clean start. The glyph tables are checked by
 * themselves first; the text drawing tests then take their expected pixels from those tables.
 */
#include "platform/graphics/graphics.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics/pc_fonts.h"
#include "platform/screen/screen.h"
#include "platform/text/cp866.h"
#include "platform/virtual_pc.h"
#include "support/graphics_mode_test.h"
namespace {

class GraphicsTest : public GraphicsModeTest {};

// Bit 7 is the leftmost of eight pixels, and both coordinates are the screen's. For (13, 27) that
// is row 3 and mask 0x80 >> 5 = 0x04, which is set in 0xB4, so LTBKSLASH_FILL lights the pixel.
bool patternBit(const uint8_t (&rows)[8], int x, int y) {
  return rows[y % 8] & (0x80 >> (x % 8));
}

TEST_F(GraphicsTest, InitgraphClearsAndStartsInWhiteSolidDefaultFont) {
  // Colour, background, fill and font are all moved off their defaults first, so that any setting
  // initgraph failed to reset would show in the drawing below.
  setcolor(RED);
  line(0, 0, 10, 0);
  setbkcolor(BLUE);
  setfillstyle(CLOSE_DOT_FILL, GREEN);
  settextstyle(BOLD_FONT, HORIZ_DIR, 3);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHI);
  EXPECT_TRUE(framebuffer().active);
  EXPECT_EQ(framebuffer().background, BLACK);
  EXPECT_EQ(getpixel(5, 0), 0u);

  line(0, 0, 10, 0);
  EXPECT_EQ(getpixel(5, 0), unsigned{WHITE});
  // The earlier CLOSE_DOT_FILL would leave (21, 21) dark, as its row 21 % 8 = 5 is 0x00; only a
  // solid fill lights it.
  bar(20, 20, 29, 29);
  EXPECT_EQ(getpixel(21, 21), unsigned{WHITE});
  EXPECT_EQ(getpixel(28, 28), unsigned{WHITE});
  outtextxy(100, 100, "\xDB");  // full block: 8x8 at the default font's size
  EXPECT_EQ(getpixel(107, 107), unsigned{WHITE});
  EXPECT_EQ(getpixel(108, 100), 0u);
  EXPECT_EQ(getpixel(100, 108), 0u);
}

TEST_F(GraphicsTest, ClosegraphBringsBackAClearedTextScreenWithTheUnderlineCursor) {
  textScreen().charAt(10, 10) = 'X';
  // The cell and the cursor are spoilt beforehand, so the values found after closegraph can only
  // come from its reset.
  textScreen().attrAt(10, 10) = 0x4E;
  textScreen().cursorStart = 0x20;
  closegraph();
  EXPECT_FALSE(framebuffer().active);
  EXPECT_EQ(textScreen().charAt(10, 10), ' ');
  EXPECT_EQ(textScreen().attrAt(10, 10), 0x07);
  EXPECT_EQ(textScreen().cursorStart, 13);
  EXPECT_EQ(textScreen().cursorEnd, 14);
}

TEST_F(GraphicsTest, ClosegraphOutsideGraphicsModeChangesNothing) {
  // This call leaves the mode the fixture turned on. The second one is under test: it must neither
  // clear the text screen nor count as a change.
  closegraph();
  textScreen().charAt(10, 10) = 'X';
  textScreen().cursorStart = 0x20;
  uint64_t changes = framebuffer().changes;
  closegraph();
  EXPECT_EQ(textScreen().charAt(10, 10), 'X');
  EXPECT_EQ(textScreen().cursorStart, 0x20);
  EXPECT_EQ(framebuffer().changes, changes);
}

TEST_F(GraphicsTest, ResetVirtualPcLeavesGraphicsMode) {
  line(0, 0, 639, 479);
  resetVirtualPc();
  EXPECT_FALSE(framebuffer().active);
  // The diagonal passed through this pixel, so 0 means the drawing can no longer be read.
  EXPECT_EQ(getpixel(320, 240), 0u);
}

TEST_F(GraphicsTest, DrawingCountsAsAChange) {
  // The counter is read anew before each call, so each kind of drawing has to raise it by itself.
  uint64_t before = framebuffer().changes;
  line(1, 1, 2, 2);
  EXPECT_GT(framebuffer().changes, before);
  before = framebuffer().changes;
  bar3d(10, 10, 20, 20, 4, 1);
  EXPECT_GT(framebuffer().changes, before);
  before = framebuffer().changes;
  outtextxy(0, 0, "A");
  EXPECT_GT(framebuffer().changes, before);
}

TEST_F(GraphicsTest, LinesAreClippedAtTheScreensEdge) {
  setcolor(YELLOW);
  // The end point lies one column past the last, 639. Clipping must keep all the columns from 30
  // on and must not carry the extra one over to another row.
  line(30, 310, 640, 310);
  for (int x = 0; x < kGraphicsWidth; ++x)
    EXPECT_EQ(getpixel(x, 310), x >= 30 ? unsigned{YELLOW} : 0u) << "x=" << x;
  line(-50, -50, 10, 10);  // enters the screen at the origin
  EXPECT_EQ(getpixel(0, 0), unsigned{YELLOW});
  EXPECT_EQ(getpixel(10, 10), unsigned{YELLOW});
  line(700, 500, 900, 900);  // wholly off the screen
  // Moving the end points onto the screen instead of clipping the line would light this corner.
  EXPECT_EQ(getpixel(639, 479), 0u);
  // Outside the screen getpixel gives 0. In a buffer stored row by row, an unchecked (640, 5)
  // would be (0, 6).
  EXPECT_EQ(getpixel(-1, 5), 0u);
  EXPECT_EQ(getpixel(640, 5), 0u);
}

// Patterns follow the screen's grid, not the bar's corner, and leave their
// zero bits as background pixels.
TEST_F(GraphicsTest, FillPatternsAreAnchoredToTheScreen) {
  struct Case {
    int pattern;
    uint8_t rows[8];
  };
  const Case cases[] = {
      {EMPTY_FILL, {0, 0, 0, 0, 0, 0, 0, 0}},
      {SOLID_FILL, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {LTBKSLASH_FILL, {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B}},
      {CLOSE_DOT_FILL, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // A white ground shows that zero bits are painted as background, not skipped, and that nothing
    // outside the bar is touched.
    setfillstyle(SOLID_FILL, WHITE);
    bar(0, 0, 639, 479);
    setfillstyle(c.pattern, LIGHTRED);
    // The corner is off the 8-pixel grid on purpose (13 % 8 = 5, 27 % 8 = 3): a pattern that
    // started at the corner would come out shifted.
    bar(13, 27, 45, 50);
    for (int y = 27; y <= 50; ++y)
      for (int x = 13; x <= 45; ++x)
        ASSERT_EQ(getpixel(x, y), patternBit(c.rows, x, y) ? unsigned{LIGHTRED} : 0u)
            << x << "," << y;
    // One pixel beyond each side: the bar includes its right and bottom coordinates but goes no
    // further.
    EXPECT_EQ(getpixel(12, 30), unsigned{WHITE});
    EXPECT_EQ(getpixel(46, 30), unsigned{WHITE});
    EXPECT_EQ(getpixel(20, 26), unsigned{WHITE});
    EXPECT_EQ(getpixel(20, 51), unsigned{WHITE});
  }
}

TEST_F(GraphicsTest, Bar3dFillsTheFrontAndOutlinesTheTopAndSideFaces) {
  setcolor(LIGHTCYAN);
  setfillstyle(SOLID_FILL, LIGHTRED);
  bar3d(100, 100, 130, 140, 8, 1);
  const unsigned edge = LIGHTCYAN, fill = LIGHTRED;
  EXPECT_EQ(getpixel(115, 120), fill);
  for (int x = 100; x <= 130; ++x) {
    EXPECT_EQ(getpixel(x, 100), edge);
    EXPECT_EQ(getpixel(x, 140), edge);
  }
  for (int y = 100; y <= 140; ++y) {
    EXPECT_EQ(getpixel(100, y), edge);
    EXPECT_EQ(getpixel(130, y), edge);
  }
  // Top face: (l,t)-(l+d,t-d)-(r+d,t-d)-(r,t); side: down to (r+d,b-d), back to (r,b).
  EXPECT_EQ(getpixel(104, 96), edge);
  // With a depth of 8 the back edge runs from (108, 92) to (138, 92), and (104, 96) and (134, 96)
  // are the middles of the two slants that lead to it.
  for (int x = 108; x <= 138; ++x) EXPECT_EQ(getpixel(x, 92), edge);
  EXPECT_EQ(getpixel(134, 96), edge);
  for (int y = 92; y <= 132; ++y) EXPECT_EQ(getpixel(138, y), edge);
  // The middle of the lower slant, from (138, 132) back to the front's corner (130, 140).
  EXPECT_EQ(getpixel(134, 136), edge);
  // The faces behind the front stay unfilled.
  EXPECT_EQ(getpixel(120, 96), 0u);
  EXPECT_EQ(getpixel(134, 120), 0u);
  EXPECT_EQ(getpixel(139, 120), 0u);
  EXPECT_EQ(getpixel(120, 91), 0u);
}

TEST_F(GraphicsTest, Bar3dWithoutTopFlagKeepsTheSideOnly) {
  setcolor(LIGHTCYAN);
  bar3d(100, 100, 130, 140, 8, 0);
  // The left slant and the back edge belong to the top face alone, so they go with the flag, while
  // the side's outer edge and lower slant stay.
  EXPECT_EQ(getpixel(104, 96), 0u);
  EXPECT_EQ(getpixel(120, 92), 0u);
  EXPECT_EQ(getpixel(138, 110), unsigned{LIGHTCYAN});
  EXPECT_EQ(getpixel(134, 136), unsigned{LIGHTCYAN});
}

// The glyphs are looked up through their Unicode characters: the console
// font's own order is not the code page's.
TEST(PcFontsTest, CodesFindTheirGlyphsThroughUnicode) {
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(kPcFont8x8[0x00][row], 0) << "0x00 is blank";
    EXPECT_EQ(kPcFont8x8[0x20][row], 0);
    EXPECT_EQ(kPcFont8x8[0xDB][row], 0xFF) << "█";
    EXPECT_EQ(kPcFont8x8[0xDC][row], row < 4 ? 0x00 : 0xFF) << "▄";
    EXPECT_EQ(kPcFont8x8[0xDD][row], 0xF0) << "▌";
  }
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(kPcFont8x16[0xDB][row], 0xFF) << "█";
    EXPECT_EQ(kPcFont8x16[0xDC][row], row < 8 ? 0x00 : 0xFF) << "▄";
    EXPECT_EQ(kPcFont8x16[0xC4][row], row == 7 ? 0xFF : 0x00) << "─";
  }
  // Every printable code has a glyph in both fonts.
  for (int code = 0x01; code < 0xFF; ++code) {
    // The space is blank by nature, and the loop's bounds leave out the other two blanks, 0x00 and
    // 0xFF, the code page's no-break space.
    if (code == 0x20) continue;
    int lit8 = 0, lit16 = 0;
    // The rows are ORed together, so the result is nonzero as soon as one pixel of the glyph is
    // lit.
    for (int row = 0; row < 8; ++row) lit8 |= kPcFont8x8[code][row];
    for (int row = 0; row < 16; ++row) lit16 |= kPcFont8x16[code][row];
    EXPECT_NE(lit8, 0) << std::hex << code;
    EXPECT_NE(lit16, 0) << std::hex << code;
  }
  EXPECT_NE(std::memcmp(kPcFont8x8[0x86], kPcFont8x8[0x94], 8), 0) << "Ж and Ф";
}

// Capitals of the 8x8 font start in its top two rows, stand on row 6 and
// leave row 7 to the descenders of Д, Ф, Ц and Щ: a letter that got a
// box-drawing piece's bitmap (which runs to an edge of the cell) breaks that.
TEST(PcFontsTest, CyrillicCapitalsAreLettersInTheSmallFont) {
  // The 32 capitals А to Я stand together at 0x80 to 0x9F in CP866.
  for (int code = 0x80; code <= 0x9F; ++code) {
    const uint8_t* g = kPcFont8x8[code];
    bool descender = code == 0x84 || code == 0x94 || code == 0x96 || code == 0x99;
    EXPECT_NE(g[0] | g[1], 0) << std::hex << code;
    EXPECT_NE(g[6], 0) << std::hex << code;
    if (!descender) {
      EXPECT_EQ(g[7], 0) << std::hex << code;
    }
  }
}

TEST_F(GraphicsTest, DefaultFontDrawsTheGlyphsLitPixelsOnly) {
  // On a blue ground an opaque glyph cell would show: unlit pixels must keep the blue under them.
  setfillstyle(SOLID_FILL, BLUE);
  bar(0, 0, 100, 20);
  setcolor(YELLOW);
  outtextxy(3, 5, "Жa"_cp866);
  for (int ch = 0; ch < 2; ++ch)
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col) {
        uint8_t code = ch == 0 ? 0x86 : 'a';
        bool lit = kPcFont8x8[code][row] & (0x80 >> col);
        ASSERT_EQ(getpixel(3 + 8 * ch + col, 5 + row), lit ? unsigned{YELLOW} : unsigned{BLUE})
            << "char " << ch << " at " << col << "," << row;
      }
}

TEST_F(GraphicsTest, BoldFontSizeThreeIsTheTallFontDoubledAndThickened) {
  settextstyle(BOLD_FONT, HORIZ_DIR, 3);
  outtextxy(80, 0, "ЖЖ"_cp866);
  for (int ch = 0; ch < 2; ++ch)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 16; ++x) {
        // Halving the coordinates maps the 16x32 cell back to the 8x16 glyph. Thickening adds one
        // pixel to the right of each lit one: font column 2 covers x 4 and 5 and also lights 6.
        // With x > 0 the expectation stays inside the cell, so nothing is taken from the glyph
        // before.
        bool lit = kPcFont8x16[0x86][y / 2] & (0x80 >> (x / 2));
        bool left = x > 0 && kPcFont8x16[0x86][y / 2] & (0x80 >> ((x - 1) / 2));
        ASSERT_EQ(getpixel(80 + 16 * ch + x, y), lit || left ? unsigned{WHITE} : 0u)
            << "char " << ch << " at " << x << "," << y;
      }
  for (int x = 0; x < kGraphicsWidth; ++x) EXPECT_EQ(getpixel(x, 32), 0u);
}

TEST_F(GraphicsTest, TextsAreKeptWithTheirPlaceColourAndGlyphSizeUntilTheScreenIsCleared) {
  struct Case {
    int font, size;
    int glyphWidth, glyphHeight;
  };
  const Case cases[] = {{DEFAULT_FONT, 0, 8, 8}, {DEFAULT_FONT, 2, 16, 16}, {BOLD_FONT, 3, 16, 32}};
  int colour = RED;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "font " << c.font << ", size " << c.size);
    settextstyle(c.font, HORIZ_DIR, c.size);
    setcolor(colour);
    // The colour also shifts x, which gives each text a place of its own; at one place and size a
    // later text would replace the earlier.
    outtextxy(10 + colour, 20, "Ф.И.О."_cp866);
    const GraphicsText& t = framebuffer().texts.back();
    EXPECT_EQ(t.x, 10 + colour);
    EXPECT_EQ(t.y, 20);
    EXPECT_EQ(t.glyphWidth, c.glyphWidth);
    EXPECT_EQ(t.glyphHeight, c.glyphHeight);
    EXPECT_EQ(t.colour, colour);
    EXPECT_EQ(t.text, "Ф.И.О."_cp866);
    ++colour;
  }
  EXPECT_EQ(framebuffer().texts.size(), std::size(cases));
  outtextxy(0, 0, "");
  EXPECT_EQ(framebuffer().texts.size(), std::size(cases)) << "nothing drawn, nothing kept";
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  EXPECT_TRUE(framebuffer().texts.empty());
}

// The kept strings are what a host shows as text: a string no longer on the
// screen must not be shown, and one redrawn in its place not twice.
TEST_F(GraphicsTest, TextsKeptAreThoseStillOnTheScreen) {
  outtextxy(100, 100, "Итог"_cp866);
  // Each number is drawn at the same place in the same size, so of the thousand only the last,
  // "999", is kept.
  for (int n = 0; n < 1000; ++n) outtextxy(300, 200, std::to_string(n).c_str());
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 2);
  outtextxy(300, 200, "x");  // the same place in another size: both stay
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  // Three glyphs of 8 pixels from -50 end at -27, short of the screen.
  outtextxy(-50, 10, "off");    // wholly off the left edge
  outtextxy(636, 400, "edge");  // its first glyph half on the screen
  outtextxy(10, 480, "below");  // under the bottom row
  std::vector<std::string> kept;
  for (const GraphicsText& t : framebuffer().texts) kept.push_back(t.text);
  EXPECT_EQ(kept, (std::vector<std::string>{"Итог"_cp866, "999", "x", "edge"}));

  // The text covers columns 100 to 131 and rows 100 to 107. It is dropped only when the bar covers
  // all of that; one column left uncovered, on either side, keeps it.
  struct Case {
    int left, top, right, bottom;
    bool stays;
  };
  const Case cases[] = {
      {100, 100, 131, 107, false},  // exactly its 4x1 cells
      {90, 90, 140, 120, false},    // around it
      {100, 100, 130, 107, true},   // one column of its last glyph left
      {101, 99, 140, 120, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "," << c.top << " " << c.right << "," << c.bottom);
    int driver = VGA, mode = VGAHI;
    // Empties both the screen and the kept list, so each case starts with its one text.
    initgraph(&driver, &mode, "");
    outtextxy(100, 100, "Итог"_cp866);
    setfillstyle(SOLID_FILL, BLACK);
    bar(c.left, c.top, c.right, c.bottom);
    EXPECT_EQ(framebuffer().texts.size(), c.stays ? 1u : 0u);
  }
  // Half off the screen: what is on it counts.
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  outtextxy(620, 470, "край"_cp866);
  // The text would reach column 651 but is cut at 639. The bar covers the visible part, 620 to 639
  // by 470 to 477, and that is enough to drop it.
  bar(600, 460, 639, 479);
  EXPECT_TRUE(framebuffer().texts.empty());
}

}  // namespace
