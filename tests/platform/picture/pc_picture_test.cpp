// The text picture: every glyph against the console font files, with the
// VGA's ninth column; the cursor, from the cursor registers and the blink
// phase (the screenshot tests show screens whose cursor is hidden).

#include "platform/picture/pc_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/graphics/vga_palette.h"
#include "platform/screen/screen.h"
#include "platform/text/cp866.h"
#include "psf_font.h"

namespace {

// A glyph row of the PC font as made from the console fonts: the 8x16
// file's, else the 8x8 file's at double height; two characters the files
// keep under a neighbour's name, and the no-break space as a space; code 0
// blank.
uint8_t pcGlyphRow(const PsfFont& font16, const PsfFont& font8, int code, int y) {
  if (code == 0) return 0;
  const char32_t ch = kCp866ToUnicode[code];
  const char32_t filedAs = ch == U'►' ? U'▶' : ch == U'◄' ? U'◀' : ch == 0xA0 ? U' ' : ch;
  for (char32_t c : {ch, filedAs}) {
    if (const uint8_t* row = font16.row(c, y)) return *row;
    if (const uint8_t* row = font8.row(c, y / 2)) return *row;
  }
  return 0;
}

// All 256 codes on one screen, 64 a row, in two colour pairs. Each cell is
// the glyph in its first eight columns; the ninth repeats the eighth in
// rows C and D of the code page, the line-drawing characters, so that
// lines run on into the next cell, and is background in every other row.
TEST(TextPictureGlyphs, EveryCodeIsTheFontFilesGlyphWithTheVgasNinthColumn) {
  PsfFont font16, font8;
  std::string error;
  ASSERT_TRUE(readPsfFont(PC_FONT_8X16_FILE, font16, error)) << error;
  ASSERT_TRUE(readPsfFont(PC_FONT_8X8_FILE, font8, error)) << error;
  ASSERT_EQ(font16.height, 16);
  ASSERT_EQ(font8.height, 8);
  constexpr bool kNinthRepeatsEighth[16] = {false, false, false, false, false, false, false, false,
                                            false, false, false, false, true,  true,  false, false};
  resetTextScreen();
  TextScreen& screen = textScreen();
  screen.cursorStart = 14;  // hidden
  screen.cursorEnd = 0;
  const uint8_t attrs[] = {0x1E, 0x70};
  for (int code = 0; code < 256; ++code) {
    screen.charAt(code % 64 + 1, code / 64 + 1) = static_cast<uint8_t>(code);
    screen.attrAt(code % 64 + 1, code / 64 + 1) = attrs[code / 64 % 2];
  }
  std::vector<uint32_t> pixels(kTextPictureWidth * kTextPictureHeight);
  drawTextPicture(screen, {true, false}, pixels.data());
  std::vector<int> wrong;
  for (int code = 0; code < 256; ++code) {
    const uint8_t attr = attrs[code / 64 % 2];
    const int left = code % 64 * kCellWidth, top = code / 64 * kCellHeight;
    bool same = true;
    for (int y = 0; y < kCellHeight; ++y) {
      const uint8_t bits = pcGlyphRow(font16, font8, code, y);
      for (int x = 0; x < kCellWidth; ++x) {
        const bool lit = x < 8 ? (bits & (0x80 >> x)) != 0
                               : kNinthRepeatsEighth[code >> 4] && (bits & 0x01) != 0;
        const uint32_t want = vgaPixel(lit ? attr & 0x0F : attr >> 4);
        same = same && pixels[(top + y) * kTextPictureWidth + left + x] == want;
      }
    }
    if (!same) wrong.push_back(code);
  }
  std::string codes;
  for (int code : wrong) codes += " " + std::to_string(code);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " codes drawn otherwise:" << codes;
}

// Every attribute in both phases of the blink, on a full block (U+2588, all
// nine columns lit) and on a space: the foreground is the low four bits,
// the background the next three, bright or not, and the blink bit hides the
// character in the phase it is off.
TEST(TextPictureAttributes, ForegroundBackgroundAndBlinkOfEveryAttribute) {
  resetTextScreen();
  TextScreen& screen = textScreen();
  screen.cursorStart = 14;  // hidden
  screen.cursorEnd = 0;
  for (int attr = 0; attr < 256; ++attr) {
    int col = attr % 40 * 2 + 1, row = attr / 40 + 1;
    screen.charAt(col, row) = 0xDB;
    screen.charAt(col + 1, row) = ' ';
    screen.attrAt(col, row) = screen.attrAt(col + 1, row) = static_cast<uint8_t>(attr);
  }
  std::vector<uint32_t> pixels(kTextPictureWidth * kTextPictureHeight);
  for (bool shown : {true, false}) {
    drawTextPicture(screen, {shown, false}, pixels.data());
    for (int attr = 0; attr < 256; ++attr) {
      int left = attr % 40 * 2 * kCellWidth, top = attr / 40 * kCellHeight;
      uint32_t fg = vgaPixel(attr & 0x0F), bg = vgaPixel(attr >> 4 & 0x07);
      uint32_t block = shown || !(attr & 0x80) ? fg : bg;
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < 2 * kCellWidth; ++x)
          ASSERT_EQ(pixels[(top + y) * kTextPictureWidth + left + x], x < kCellWidth ? block : bg)
              << "attribute " << attr << (shown ? ", shown" : ", blinked off") << ", pixel " << x
              << "," << y;
    }
  }
}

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
