/*
 * Checks how a terminal's colour depth is chosen and how a PC attribute byte becomes the colour
 * codes for that depth. The low four bits of the attribute give the foreground, the next three the
 * background and the top bit blinking. Expected styles are the parameter strings of the terminal's
 * colour sequences.
 */
#include "platform/terminal/colour_mode.h"

#include <gtest/gtest.h>

#include "platform/terminal/terminal_names.h"

namespace {

// Only the exact words truecolor and 24bit give true colour; otherwise the terminfo count decides,
// even when it is 16777216. A count of 88 falls short of 256 and gives 16 colours, and so does an
// unknown count of -1.
TEST(ColourDepthChoice, FollowsColortermThenTerminfo) {
  struct Case {
    const char* colorterm;
    int colours;
    ColourDepth depth;
  };
  const Case cases[] = {
      {"truecolor", 8, ColourDepth::TrueColour},
      {"24bit", -1, ColourDepth::TrueColour},
      {"", 256, ColourDepth::Palette256},
      {"yes", 16777216, ColourDepth::Palette256},
      {"", 88, ColourDepth::Ansi16},
      {"", 16, ColourDepth::Ansi16},
      {"", 8, ColourDepth::Ansi8},
      {"", -1, ColourDepth::Ansi16},
      {"TRUECOLOR-ish", 8, ColourDepth::Ansi8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "COLORTERM=" << c.colorterm << ", " << c.colours << " colours in terminfo");
    EXPECT_EQ(depthName(chooseColourDepth(c.colorterm, c.colours)),
              std::string(depthName(c.depth)));
  }
}

// PC colours hold blue in bit 0 and red in bit 2, the terminal the reverse. In 0x1E the foreground
// 14 is 6 plus bright; 6 turns into 3, hence 93, and background 1 turns into 4, hence 44.
TEST(ColourStyles, SixteenColoursSwapRedAndBlueAndUseBrightForms) {
  struct Case {
    uint8_t attr;
    const char* fg;
    const char* bg;
  };
  const Case cases[] = {
      {0x1E, "93", "44"},  // yellow on blue
      {0x07, "37", "40"}, {0x41, "34", "41"}, {0x6C, "91", "43"},
      {0x08, "90", "40"}, {0x7F, "97", "47"}, {0x33, "36", "46"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int(c.attr));
    CellStyle s = styleFor(c.attr, ColourDepth::Ansi16);
    EXPECT_EQ(s.fg, c.fg);
    EXPECT_EQ(s.bg, c.bg);
    EXPECT_FALSE(s.bold);
    EXPECT_FALSE(s.blink);
  }
}

// With eight colours there are no 90-97 codes, so 14 is sent as 33 with bold.
TEST(ColourStyles, EightColoursShowBrightForegroundsAsBold) {
  CellStyle bright = styleFor(0x1E, ColourDepth::Ansi8);
  EXPECT_EQ(bright.fg, "33");
  EXPECT_EQ(bright.bg, "44");
  EXPECT_TRUE(bright.bold);
  EXPECT_FALSE(styleFor(0x17, ColourDepth::Ansi8).bold);
}

TEST(ColourStyles, TrueColourIsThePaletteExactly) {
  CellStyle s = styleFor(0x6E, ColourDepth::TrueColour);
  EXPECT_EQ(s.fg, "38;2;255;255;85");
  EXPECT_EQ(s.bg, "48;2;170;85;0");
}

TEST(ColourStyles, BlinkBitIsBlinkAtEveryDepth) {
  for (ColourDepth d : {ColourDepth::Ansi8, ColourDepth::Ansi16, ColourDepth::Palette256,
                        ColourDepth::TrueColour}) {
    SCOPED_TRACE(depthName(d));
    EXPECT_TRUE(styleFor(0x9F, d).blink);
    // The background is compared with that of 0x1F, so the top bit must not also brighten it.
    EXPECT_EQ(styleFor(0x9F, d).bg, styleFor(0x1F, d).bg);
  }
}

// Cube entries are 16 + 36r + 6g + b with levels 0 to 5: AA5500 is nearest to levels 3, 1, 0, so
// 16 + 108 + 6 = 130.
TEST(ColourStyles, TwoFiftySixColoursPickTheNearestFixedEntry) {
  struct Case {
    int dos;
    int index;
  };
  const Case cases[] = {
      {0, 16},    // black: the cube's corner, not theme colour 0
      {1, 19},    // 0000AA -> 0000af
      {6, 130},   // AA5500 -> af5f00
      {7, 248},   // AAAAAA -> grey a8a8a8
      {8, 240},   // 555555 -> grey 585858
      {14, 227},  // FFFF55 -> ffff5f
      {15, 231},  // white
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "VGA colour " << c.dos);
    EXPECT_EQ(nearestFixedColour(kVgaPalette[c.dos]), c.index);
  }
  // Entries 0-15 can be changed by the user's theme, so no PC colour may map to them.
  for (int dos = 0; dos < 16; ++dos) EXPECT_GE(nearestFixedColour(kVgaPalette[dos]), 16);
  EXPECT_EQ(styleFor(0x1E, ColourDepth::Palette256).fg, "38;5;227");
  EXPECT_EQ(styleFor(0x1E, ColourDepth::Palette256).bg, "48;5;19");
}

}  // namespace
