/*
 * Draws the result chart from chosen scores and names and checks it pixel by pixel in the emulated
 * framebuffer. The fixture's draw() fills the shared CurrentTest and calls drawResultChart(),
 * after which the tests read the picture back with getpixel(). The geometry they rely on is a
 * baseline at y = 310, 30 pixels per point, and columns 31 pixels wide that start at x = 65 and
 * repeat every 120. Text is located by its lit pixels, with the 8x8 font table supplying the blank
 * margin inside a glyph.
 */
#include "results/result_chart.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/pc_fonts.h"
#include "platform/keyboard/keys.h"
#include "platform/text/cp866.h"
#include "support/pc_test.h"

namespace {

using Scores = std::array<uint8_t, kScaleCount>;

// In both patterns a byte covers one pixel row, with the high bit leftmost; the row is picked by y
// % 8 and the bit by x % 8.
constexpr uint8_t kLtBkSlash[8] = {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B};
constexpr uint8_t kCloseDot[8] = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};

// The leftmost lit column of a glyph of the 8x8 font.
int firstLitColumn(uint8_t code) {
  // A glyph without ink gives 8, one past its last column.
  int first = 8;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if (kPcFont8x8[code][row] & (0x80 >> col)) first = std::min(first, col);
  return first;
}

int lastLitColumn(uint8_t code) {
  int last = -1;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col)
      if (kPcFont8x8[code][row] & (0x80 >> col)) last = std::max(last, col);
  return last;
}

// True when every lit pixel of the rectangle is of colour c.
bool litPixelsAre(int left, int top, int right, int bottom, unsigned c) {
  // Black pixels are skipped, so an empty rectangle passes too; the tests pair this with a
  // litSpan() check that finds ink.
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (getpixel(x, y) && getpixel(x, y) != c) return false;
  return true;
}

// The lit pixels of the rows y..y+height-1, as the leftmost and rightmost x.
struct Span {
  int first = -1, last = -1;
};
// Going column by column from the left, the first hit fixes first and each later hit moves last.
// Both stay -1 when nothing is lit.
Span litSpan(int y, int height, int fromX = 0, int toX = kGraphicsWidth - 1) {
  Span s;
  for (int x = fromX; x <= toX; ++x)
    for (int yy = y; yy < y + height; ++yy)
      if (getpixel(x, yy)) {
        if (s.first < 0) s.first = x;
        s.last = x;
      }
  return s;
}

class ResultChartTest : public PcTest {
 protected:
  void draw(const Scores& scores, const std::string& name = "Иванов") {
    // A result has to be in hand, otherwise drawResultChart() shows a notice and returns 0 without
    // entering graphics mode.
    CurrentTest.status = ResultStatus::Unsaved;
    CurrentTest.scores = scores;
    CurrentTest.personName = name;
    // Stale extremes: the chart works them out itself.
    CurrentTest.maxScore = 0;
    CurrentTest.minScore = 99;
    ASSERT_EQ(drawResultChart(), 1);
    ASSERT_TRUE(framebuffer().active);
  }
};

TEST_F(ResultChartTest, WithoutResultsShowsTheNoticeAndStaysInTextMode) {
  host.press(keys::Enter);
  uint64_t changes = framebuffer().changes;
  EXPECT_EQ(drawResultChart(), 0);
  EXPECT_EQ(host.waits(), 1);
  EXPECT_EQ(text(13, 27, 49), "Информация не введена !");
  EXPECT_FALSE(framebuffer().active);
  EXPECT_EQ(framebuffer().changes, changes);
}

TEST_F(ResultChartTest, AxesTicksAndDigitsStandOnTheScale) {
  draw({0, 0, 0, 0, 0});
  EXPECT_EQ(framebuffer().background, BLACK);
  // True for x in 65..95, 185..215 and so on up to 545..575, where the column outlines cover the
  // axis. The x >= 65 test is needed because % gives a negative remainder to the left of the first
  // column, which would pass as <= 30.
  auto inColumn = [](int x) { return (x - 65) % 120 <= 30 && x >= 65 && x <= 575; };
  for (int x = 30; x < kGraphicsWidth; ++x)
    if (!inColumn(x)) {
      EXPECT_EQ(getpixel(x, 310), unsigned{YELLOW}) << "axis at x=" << x;
    }
  for (int y = 50; y <= 310; ++y) EXPECT_EQ(getpixel(30, y), unsigned{YELLOW}) << "y=" << y;
  EXPECT_EQ(getpixel(30, 49), 0u);
  for (int n = 0; n <= 8; ++n) {
    SCOPED_TRACE(n);
    int tick = 310 - 30 * n;
    for (int x = 27; x <= 30; ++x) EXPECT_EQ(getpixel(x, tick), unsigned{YELLOW});
    // The digit: its 8x8 glyph at (16, 305 - 30n), yellow on black, clear of the tick.
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 11; ++col) {
        // Columns 8 to 10 lie outside the glyph and must be dark: they are x = 24 to 26, the gap
        // before the tick that starts at 27. The col < 8 test also keeps the shift inside the
        // byte.
        bool lit = col < 8 && kPcFont8x8['0' + n][row] & (0x80 >> col);
        ASSERT_EQ(getpixel(16 + col, 305 - 30 * n + row), lit ? unsigned{YELLOW} : 0u)
            << col << "," << row;
      }
  }
}

// Each case: the scores and the fill each column must show.
struct FillCase {
  const char* what;
  Scores scores;
  // Red marks the highest score, blue the lowest and grey those between. When all scores are equal
  // each is both highest and lowest, and red wins.
  std::array<char, kScaleCount> fill;  // 'R' light red, 'B' blue, 'G' light grey dots
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
  *os << c.what;
}

class ResultChartFillTest : public ResultChartTest,
                            public ::testing::WithParamInterface<FillCase> {};

TEST_P(ResultChartFillTest, ColumnsStackOneBlockPerPointInTheirFill) {
  const FillCase& c = GetParam();
  draw(c.scores);
  for (int s = 0; s < kScaleCount; ++s) {
    SCOPED_TRACE(s);
    const uint8_t* rows = c.fill[s] == 'G' ? kCloseDot : kLtBkSlash;
    unsigned colour = c.fill[s] == 'R' ? LIGHTRED : c.fill[s] == 'B' ? BLUE : LIGHTGRAY;
    int left = 65 + 120 * s, right = 95 + 120 * s;
    int k = c.scores[s];
    // A score of 4 puts the top at 310 - 120 = 190. A zero score still gets a slab three pixels
    // high, with its top at 307.
    int top = k ? 310 - 30 * k : 307;
    // Outlines: both sides of the front face, and a division line every block.
    for (int y = top; y <= 310; ++y) {
      ASSERT_EQ(getpixel(left, y), unsigned{LIGHTCYAN}) << "y=" << y;
      ASSERT_EQ(getpixel(right, y), unsigned{LIGHTCYAN}) << "y=" << y;
    }
    for (int j = 0; j <= k; ++j)
      for (int x = left; x <= right; ++x)
        ASSERT_EQ(getpixel(x, k ? 310 - 30 * j : (j ? 307 : 310)), unsigned{LIGHTCYAN});
    // Inside each block the pattern, anchored to the screen.
    for (int y = top + 1; y < 310; ++y) {
      // Rows a multiple of 30 above the baseline are the division lines already checked, not
      // pattern.
      if (k && (310 - y) % 30 == 0) continue;
      for (int x = left + 1; x < right; ++x) {
        // The pattern does not restart at each column's corner: the first inner pixel of column 0,
        // x = 66, uses bit 66 % 8 = 2 of its row.
        bool bit = rows[y % 8] & (0x80 >> (x % 8));
        ASSERT_EQ(getpixel(x, y), bit ? colour : 0u) << x << "," << y;
      }
    }
    // The top face recedes 8 pixels; nothing of the column stands above it.
    for (int x = left + 8; x <= right + 8; ++x)
      ASSERT_EQ(getpixel(x, top - 8), unsigned{LIGHTCYAN});
    // The scan starts at y = 50, below the title and name lines, which would otherwise count as
    // ink.
    for (int y = 50; y < top - 8; ++y)
      for (int x = left; x <= right + 8; ++x) ASSERT_EQ(getpixel(x, y), 0u) << x << "," << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, ResultChartFillTest,
    ::testing::Values(FillCase{"distinct", {3, 8, 0, 5, 6}, {'G', 'R', 'B', 'G', 'G'}},
                      FillCase{"all equal", {4, 4, 4, 4, 4}, {'R', 'R', 'R', 'R', 'R'}},
                      FillCase{"all zero", {0, 0, 0, 0, 0}, {'R', 'R', 'R', 'R', 'R'}},
                      FillCase{"ties", {7, 2, 7, 2, 5}, {'R', 'B', 'R', 'B', 'G'}},
                      FillCase{"two values", {1, 6, 6, 1, 1}, {'B', 'R', 'R', 'B', 'B'}}),
    [](const auto& info) {
      std::string n = info.param.what;
      // GoogleTest allows only letters, digits and underscores in these names, so "all equal"
      // becomes all_equal.
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST_F(ResultChartTest, ScoreOfEightReachesTickEight) {
  draw({8, 1, 1, 1, 1});
  // The top of eight blocks is 310 - 240 = 70, level with tick 8; y = 100 is the division below
  // the last block.
  for (int x = 65; x <= 95; ++x) EXPECT_EQ(getpixel(x, 70), unsigned{LIGHTCYAN});
  for (int x = 65; x <= 95; ++x) EXPECT_EQ(getpixel(x, 100), unsigned{LIGHTCYAN});
  EXPECT_EQ(getpixel(27, 70), unsigned{YELLOW});
}

TEST_F(ResultChartTest, TitleIsLargeAndWhiteAcrossTheTop) {
  draw({1, 2, 3, 4, 5});
  Span title = litSpan(0, 32);
  // The title fills x = 80 to 559, centred on the screen. Its ink may begin or end anywhere within
  // the outer 16-pixel characters, as glyphs have blank margins.
  EXPECT_GE(title.first, 80);
  EXPECT_LT(title.first, 80 + 16);
  EXPECT_LE(title.last, 559);
  EXPECT_GT(title.last, 559 - 16);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < kGraphicsWidth; ++x)
      if (getpixel(x, y)) {
        ASSERT_EQ(getpixel(x, y), unsigned{WHITE}) << x << "," << y;
      }
  // The title's characters are 32 pixels high: there is ink in its lower half.
  EXPECT_GE(litSpan(16, 16).first, 0);
}

TEST_F(ResultChartTest, NameLineIsCentredAndA57CharacterNameStartsAt56) {
  std::string name(57, '\x86');  // Ж
  draw({1, 2, 3, 4, 5}, name);
  Span line = litSpan(35, 8);
  // The label before the name takes 9 characters, so the line has 66, or 528 pixels, and starts at
  // (640 - 528) / 2 = 56.
  EXPECT_EQ(line.first, 56 + firstLitColumn(0x94));  // Ф
  EXPECT_LE(line.last, 56 + 66 * 8 - 1);
  EXPECT_GE(line.last, 56 + 65 * 8);
  EXPECT_TRUE(litPixelsAre(0, 35, 639, 42, YELLOW));

  draw({1, 2, 3, 4, 5}, "");
  // With an empty name only the 9 label characters remain, starting at 320 - 36 = 284. Ink left
  // over from the longer line drawn before would show up further left.
  EXPECT_EQ(litSpan(35, 8).first, 320 - 4 * 9 + firstLitColumn(0x94));
}

TEST_F(ResultChartTest, AnOverlongNameIsCutAtTheScreensWidth) {
  draw({1, 2, 3, 4, 5}, std::string(300, '\x86'));
  Span line = litSpan(35, 8);
  EXPECT_EQ(line.first, firstLitColumn(0x94));
  // The line starts at x = 0 and still has ink in the last character cell, 632 to 639, so it fills
  // all 80 places.
  EXPECT_GE(line.last, 632);
}

TEST_F(ResultChartTest, LegendWordsStandUnderTheirColumns) {
  draw({1, 2, 3, 4, 5});
  struct Word {
    int x, y;
    uint8_t firstChar;
  };
  const Word words[] = {
      {56, 320, 0x8F},  {176, 320, 0x92}, {296, 320, 0x97}, {416, 320, 0x87},
      {536, 320, 0x95}, {420, 330, 0xE1}, {548, 330, 0xAE},
  };
  for (const Word& w : words) {
    SCOPED_TRACE(testing::Message() << "word at " << w.x << "," << w.y);
    // The span also takes in the 8 pixels before the word, so a word placed too far left is
    // caught.
    Span s = litSpan(w.y, 8, w.x - 8, w.x + 7);
    EXPECT_EQ(s.first, w.x + firstLitColumn(w.firstChar));
    EXPECT_TRUE(litPixelsAre(w.x, w.y, w.x + 7, w.y + 7, LIGHTGREEN));
  }
}

TEST_F(ResultChartTest, FooterAsksForAKeyAtTheBottom) {
  draw({1, 2, 3, 4, 5});
  Span footer = litSpan(470, 8);
  EXPECT_EQ(footer.first, 10 + firstLitColumn(0x84));  // Д
  // The text has 41 characters, so the closing full stop sits in the cell at 10 + 320 = 330.
  EXPECT_EQ(footer.last, 10 + 40 * 8 + lastLitColumn('.'));
  EXPECT_TRUE(litPixelsAre(0, 470, 639, 477, YELLOW));
}

}  // namespace
