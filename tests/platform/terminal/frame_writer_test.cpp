#include "platform/terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

namespace {

constexpr const char* kWholeFramePrefix = "\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J";

// Spaces on light grey over black, the cursor off.
TextScreen blankScreen(uint8_t ch = ' ') {
  TextScreen s{};
  for (int row = 1; row <= kScreenRows; ++row)
    for (int col = 1; col <= kScreenCols; ++col) {
      s.charAt(col, row) = ch;
      s.attrAt(col, row) = 0x07;
    }
  s.cursorCol = s.cursorRow = 1;
  s.cursorStart = 0x20;
  s.cursorEnd = 0x00;
  return s;
}

std::string glyph(uint8_t code) {
  std::string s;
  appendUtf8(s, kCp866ToUnicode[code]);
  return s;
}

// A writer that has already sent `base`, so the next render is a difference.
class FrameDifference : public testing::Test {
 protected:
  // A glyph in the corner, so that the base sets the foreground too (blanks
  // alone set only the background).
  explicit FrameDifference(ColourDepth depth = ColourDepth::Ansi16)
      : writer(FrameWriterOptions{depth}) {
    base.charAt(80, 25) = next.charAt(80, 25) = '.';
  }
  void sendBase() { writer.render(base); }
  std::string change() { return writer.render(next); }

  TextScreen base = blankScreen();
  TextScreen next = blankScreen();
  FrameWriter writer;
};

TEST(FrameWriterWholeFrame, ClearsThenWritesEveryRowWithAutowrapOff) {
  FrameWriter writer(FrameWriterOptions{ColourDepth::Ansi16});
  // Blanks show no foreground: only the background is set.
  std::string expected = std::string(kWholeFramePrefix) + "\x1b[H\x1b[40m";
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) expected += "\r\n";
    expected += std::string(kScreenCols, ' ');
  }
  EXPECT_EQ(writer.render(blankScreen()), expected);
}

TEST(FrameWriterWholeFrame, SentAgainAfterInvalidate) {
  FrameWriter writer(FrameWriterOptions{ColourDepth::Ansi16});
  std::string first = writer.render(blankScreen());
  EXPECT_EQ(writer.render(blankScreen()), "");
  writer.invalidate();
  EXPECT_EQ(writer.render(blankScreen()), first);
}

TEST_F(FrameDifference, NothingChangedSendsNothing) {
  sendBase();
  EXPECT_EQ(change(), "");
}

TEST_F(FrameDifference, AttributeOnlyChangeSendsItsSgrAndTheCell) {
  base.charAt(10, 5) = next.charAt(10, 5) = 'A';
  sendBase();
  next.attrAt(10, 5) = 0x0F;
  EXPECT_EQ(change(), "\x1b[5;10H\x1b[97mA");
}

TEST_F(FrameDifference, ABlankThatOnlyChangesItsForegroundLooksTheSameAndIsNotSent) {
  sendBase();
  next.attrAt(10, 5) = 0x0F;
  next.charAt(11, 5) = 0xFF;  // no-break space
  EXPECT_EQ(change(), "");
}

TEST_F(FrameDifference, LastColumnThenNextRowStartsWithoutGuessingTheColumn) {
  sendBase();
  next.charAt(80, 3) = 'X';
  next.charAt(1, 4) = 'Y';
  EXPECT_EQ(change(), "\x1b[3;80HX\r\nY");
}

TEST_F(FrameDifference, BottomRightCellIsOneCharacterAndNothingAfter) {
  sendBase();
  next.charAt(80, 25) = 'Z';
  EXPECT_EQ(change(), "\x1b[80GZ");  // the row is known: the whole frame ended on it
}

TEST_F(FrameDifference, ShortGapsAreWrittenOverLongGapsJumped) {
  next.charAt(10, 2) = 'a';
  next.charAt(12, 2) = 'b';  // one unchanged cell between: written again
  next.charAt(30, 2) = 'c';  // far: CHA
  next.charAt(33, 2) = 'd';  // near, but a cell between needs another SGR: CUF
  base.attrAt(32, 2) = next.attrAt(32, 2) = 0x70;
  sendBase();
  EXPECT_EQ(change(), "\x1b[2;10Ha b\x1b[30Gc\x1b[2Cd");
}

TEST_F(FrameDifference, EveryCellCodeGoesOutAsItsGlyphNeverAsAControl) {
  sendBase();
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    next.charAt(2, 1) = static_cast<uint8_t>(code);
    std::string bytes = change();
    if (code == ' ' || code == 0x00 || code == 0xFF) {  // blanks, alike
      EXPECT_EQ(bytes, "");
      continue;
    }
    std::string shown = glyph(code);
    for (unsigned char b : shown) EXPECT_TRUE(b >= 0x20 && b != 0x7F);
    ASSERT_GT(bytes.size(), shown.size());
    std::string move = bytes.substr(0, bytes.size() - shown.size());
    EXPECT_TRUE(move == "\x1b[1;2H" || move == "\x1b[2G" || move == "\b") << move;
    EXPECT_EQ(bytes.substr(move.size()), shown);
    next.charAt(2, 1) = ' ';
    change();
  }
  next.charAt(2, 1) = 0x1B;
  EXPECT_EQ(change(), "\b\u2190");
}

TEST_F(FrameDifference, CursorShownAsUnderlineWhereItStandsAndHidden) {
  next.cursorStart = 6;
  next.cursorEnd = 7;
  next.cursorCol = 5;
  next.cursorRow = 10;
  std::string whole = writer.render(next);
  EXPECT_EQ(whole.substr(whole.size() - 18), "\x1b[10;5H\x1b[3 q\x1b[?25h");

  next.cursorCol = 6;  // the cell passed over is written again: one byte
  EXPECT_EQ(change(), " ");
  next.cursorCol = 40;
  EXPECT_EQ(change(), "\x1b[40G");

  // Hidden while cells are written, shown again without setting the shape twice.
  next.charAt(1, 1) = 'A';
  EXPECT_EQ(change(), "\x1b[?25l\x1b[HA\x1b[10;40H\x1b[?25h");

  next.cursorStart = 0x20;
  EXPECT_EQ(change(), "\x1b[?25l");
  EXPECT_EQ(change(), "");
}

TEST(FrameWriterCursor, NoShapeSequenceWhereTheTerminalHasNone) {
  FrameWriter writer(FrameWriterOptions{ColourDepth::Ansi16, false});
  TextScreen s = blankScreen();
  s.cursorStart = 6;
  s.cursorEnd = 7;
  std::string whole = writer.render(s);
  EXPECT_EQ(whole.find(" q"), std::string::npos);
  EXPECT_EQ(whole.substr(whole.size() - 9), "\x1b[H\x1b[?25h");
}

TEST(FrameWriterSgr, OnlyTheDifferingPartsAreSent) {
  struct Case {
    ColourDepth depth;
    uint8_t first, second;  // attributes of an 'o' at (5,5) and an 'x' at (6,5)
    const char* bytes;
  };
  const Case cases[] = {
      {ColourDepth::Ansi16, 0x17, 0x07, "\x1b[44mo\x1b[40mx"},
      {ColourDepth::Ansi16, 0x87, 0x07, "\x1b[5mo\x1b[25mx"},
      {ColourDepth::Ansi8, 0x0F, 0x07, "\x1b[1mo\x1b[22mx"},
      {ColourDepth::Ansi8, 0x1E, 0x1E, "\x1b[1;33;44mox"},
      {ColourDepth::TrueColour, 0x01, 0x07, "\x1b[38;2;0;0;170mo\x1b[38;2;170;170;170mx"},
      {ColourDepth::Palette256, 0x70, 0x07, "\x1b[38;5;16;48;5;248mo\x1b[38;5;248;48;5;16mx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    FrameWriter writer(FrameWriterOptions{c.depth});
    TextScreen s = blankScreen();
    s.charAt(80, 25) = '.';  // sets the foreground as well
    writer.render(s);
    s.attrAt(5, 5) = c.first;
    s.attrAt(6, 5) = c.second;
    s.charAt(5, 5) = 'o';
    s.charAt(6, 5) = 'x';
    EXPECT_EQ(writer.render(s), std::string("\x1b[5;5H") + c.bytes);
  }
}

// A run of like cells in row 5, from column `from` to `to`, drawn on a
// terminal that has some of the ways of drawing it at once.
TEST(FrameWriterRuns, ARunIsErasedRepeatedOrWrittenAsTheTerminalAllows) {
  const TerminalCapabilities all{.bce = true, .ech = true, .el = true, .rep = true};
  const TerminalCapabilities ech{.bce = true, .ech = true};
  const TerminalCapabilities el{.bce = true, .el = true};
  const TerminalCapabilities noBce{.ech = true, .el = true};
  const TerminalCapabilities noBceRep{.ech = true, .el = true, .rep = true};
  const TerminalCapabilities noRep{.bce = true, .ech = true, .el = true};
  struct Case {
    const char* name;
    TerminalCapabilities caps;
    int cols;  // the terminal's width
    uint8_t code, attr;
    int from, to;
    std::string bytes;
  };
  const std::string thirty(30, ' ');
  // clang-format off
  const Case cases[] = {
      {"blanks erased", ech, 80, ' ', 0x17, 11, 40, "\x1b[5;11H\x1b[44m\x1b[30X"},
      {"blanks to the row's end", el, 80, ' ', 0x17, 41, 80, "\x1b[5;41H\x1b[44m\x1b[K"},
      // The screen in the middle: its column 41 is the terminal's 51.
      {"to the end of a wider row", all, 100, ' ', 0x17, 41, 80, "\x1b[5;51H\x1b[44m\x1b[40X"},
      {"blanks without bce", noBce, 80, ' ', 0x17, 11, 40, "\x1b[5;11H\x1b[44m" + thirty},
      {"blanks repeated", noBceRep, 80, ' ', 0x17, 11, 40, "\x1b[5;11H\x1b[44m \x1b[29b"},
      {"blinking blanks", all, 80, ' ', 0x97, 11, 40, "\x1b[5;11H\x1b[5;44m \x1b[29b"},
      {"two blanks", all, 80, ' ', 0x17, 11, 12, "\x1b[5;11H\x1b[44m  "},
      {"letters repeated", all, 80, 'x', 0x07, 11, 40, "\x1b[5;11Hx\x1b[29b"},
      {"letters without rep", noRep, 80, 'x', 0x07, 11, 16, "\x1b[5;11Hxxxxxx"},
      {"two letters", all, 80, 'x', 0x07, 11, 12, "\x1b[5;11Hxx"},
      // Some terminals repeat only ASCII, as terminfo's repeat has it.
      {"a line beyond ASCII", all, 80, 0xCD, 0x07, 11, 13, "\x1b[5;11H\u2550\u2550\u2550"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameWriter writer(FrameWriterOptions{.depth = ColourDepth::Ansi16, .capabilities = c.caps});
    writer.resize(c.cols, 25);
    TextScreen s = blankScreen();
    s.charAt(80, 25) = '.';  // sets the foreground as well
    writer.render(s);
    for (int col = c.from; col <= c.to; ++col) {
      s.charAt(col, 5) = c.code;
      s.attrAt(col, 5) = c.attr;
    }
    EXPECT_EQ(writer.render(s), c.bytes);
  }
}

// A whole frame starts from a clear in the commonest background where the
// terminal erases in colour and is the screen's size, in black where it is
// larger (the screen centred on it); else from a clear in its own colours,
// every cell written.
TEST(FrameWriterWholeFrame, StartsFromAClearInTheCommonestBackgroundWhereThatLeavesNothingOutside) {
  const TerminalCapabilities erasing{.bce = true, .ech = true, .el = true};
  struct Case {
    const char* name;
    TerminalCapabilities caps;
    int cols, rows;
    std::string start;
  };
  const Case cases[] = {
      {"erasing in colour", erasing, 80, 25,
       "\x1b[?7l\x1b[?25l\x1b[0;37;44m\x1b[2J\x1b[H\x1b[30;47mAB"},
      {"no bce", {.ech = true, .el = true}, 80, 25, std::string(kWholeFramePrefix) + "\x1b[H"},
      {"a wider terminal", erasing, 100, 25, "\x1b[?7l\x1b[?25l\x1b[0;30;40m\x1b[2J\x1b[1;11H"},
      {"a taller terminal", erasing, 80, 30, "\x1b[?7l\x1b[?25l\x1b[0;30;40m\x1b[2J\x1b[3H"},
      {"a wider terminal without bce",
       {.ech = true, .el = true},
       100,
       25,
       std::string(kWholeFramePrefix) + "\x1b[40m\x1b[H" + std::string(10, ' ') + "\x1b[1;91H" +
           std::string(10, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameWriter writer(FrameWriterOptions{.depth = ColourDepth::Ansi16, .capabilities = c.caps});
    writer.resize(c.cols, c.rows);
    TextScreen s = blankScreen();
    for (int row = 1; row <= kScreenRows; ++row)
      for (int col = 1; col <= kScreenCols; ++col) s.attrAt(col, row) = 0x17;
    s.charAt(1, 1) = 'A';
    s.charAt(2, 1) = 'B';
    s.attrAt(1, 1) = s.attrAt(2, 1) = 0x70;
    std::string bytes = writer.render(s);
    EXPECT_EQ(bytes.substr(0, c.start.size()), c.start);
    if (c.start.find("44m") != std::string::npos) {
      EXPECT_EQ(bytes, c.start);
    }
    // An erase to the line's end would reach past the screen.
    if (c.cols != 80) {
      EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos);
    }
  }
}

}  // namespace
