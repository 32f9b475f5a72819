// The text picture's cursor, from the cursor registers and the blink phase:
// the screenshot tests show screens whose cursor is hidden.

#include "platform/window/pc_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "platform/graphics/vga_palette.h"
#include "platform/screen/screen.h"

namespace {

struct CursorCase {
  const char* name;
  uint8_t start, end;
  bool phase;            // the cursor's blink phase
  std::vector<int> lit;  // the cell's scan lines the cursor covers
};

void PrintTo(const CursorCase& c, std::ostream* os) {
  *os << c.name;
}

const CursorCase kCursorCases[] = {
    {"Underline", 13, 14, true, {13, 14}},
    {"Block", 0, 15, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    {"HalfBlock", 8, 15, true, {8, 9, 10, 11, 12, 13, 14, 15}},
    {"Hidden", 14, 0, true, {}},
    {"BlinkedOff", 13, 14, false, {}},
};

class TextPictureCursor : public ::testing::TestWithParam<CursorCase> {};

// A blank cell in yellow on blue at (5, 3): the cursor's lines are yellow
// across all nine columns, the others blue.
TEST_P(TextPictureCursor, CoversItsScanLinesInTheCellsForeground) {
  const CursorCase& c = GetParam();
  resetTextScreen();
  TextScreen& screen = textScreen();
  screen.attrAt(5, 3) = 0x1E;
  screen.cursorCol = 5;
  screen.cursorRow = 3;
  screen.cursorStart = c.start;
  screen.cursorEnd = c.end;
  std::vector<uint32_t> pixels(kTextPictureWidth * kTextPictureHeight);
  drawTextPicture(screen, {true, c.phase}, pixels.data());
  for (int line = 0; line < kCellHeight; ++line) {
    bool lit = std::find(c.lit.begin(), c.lit.end(), line) != c.lit.end();
    for (int x = 0; x < kCellWidth; ++x) {
      uint32_t seen = pixels[(2 * kCellHeight + line) * kTextPictureWidth + 4 * kCellWidth + x];
      EXPECT_EQ(seen, vgaPixel(lit ? 0x0E : 0x01)) << "line " << line << ", column " << x;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TextPictureCursor, ::testing::ValuesIn(kCursorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
