#include "platform/terminal/frame_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp866.h"
#include "platform/utf8.h"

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
  explicit FrameDifference(ColourDepth depth = ColourDepth::Ansi16)
      : writer(FrameWriterOptions{depth}) {}
  void sendBase() { writer.render(base); }
  std::string change() { return writer.render(next); }

  TextScreen base = blankScreen();
  TextScreen next = blankScreen();
  FrameWriter writer;
};

TEST(FrameWriterWholeFrame, ClearsThenWritesEveryRowWithAutowrapOff) {
  FrameWriter writer(FrameWriterOptions{ColourDepth::Ansi16});
  std::string expected = std::string(kWholeFramePrefix) + "\x1b[H\x1b[37;40m";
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
  sendBase();
  next.attrAt(10, 5) = 0x0F;
  EXPECT_EQ(change(), "\x1b[5;10H\x1b[97m ");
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
  next.charAt(33, 2) = 'd';  // near, but a cell between needs another SGR
  base.attrAt(32, 2) = next.attrAt(32, 2) = 0x70;
  sendBase();
  EXPECT_EQ(change(), "\x1b[2;10Ha b\x1b[30Gc\x1b[33Gd");
}

TEST_F(FrameDifference, EveryCellCodeGoesOutAsItsGlyphNeverAsAControl) {
  sendBase();
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    next.charAt(2, 1) = static_cast<uint8_t>(code);
    std::string bytes = change();
    if (code == ' ') {
      EXPECT_EQ(bytes, "");
      continue;
    }
    std::string shown = glyph(code);
    for (unsigned char b : shown) EXPECT_TRUE(b >= 0x20 && b != 0x7F);
    ASSERT_GT(bytes.size(), shown.size());
    std::string move = bytes.substr(0, bytes.size() - shown.size());
    EXPECT_TRUE(move == "\x1b[1;2H" || move == "\x1b[2G") << move;
    EXPECT_EQ(bytes.substr(move.size()), shown);
    next.charAt(2, 1) = ' ';
    change();
  }
  next.charAt(2, 1) = 0x1B;
  EXPECT_EQ(change(), "\x1b[2G\u2190");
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
    uint8_t first, second;  // attributes of cells (5,5) and (6,5), the second an 'x'
    const char* bytes;
  };
  const Case cases[] = {
      {ColourDepth::Ansi16, 0x17, 0x07, "\x1b[44m \x1b[40mx"},
      {ColourDepth::Ansi16, 0x87, 0x07, "\x1b[5m \x1b[25mx"},
      {ColourDepth::Ansi8, 0x0F, 0x07, "\x1b[1m \x1b[22mx"},
      {ColourDepth::Ansi8, 0x1E, 0x1E, "\x1b[1;33;44m x"},
      {ColourDepth::TrueColour, 0x01, 0x07, "\x1b[38;2;0;0;170m \x1b[38;2;170;170;170mx"},
      {ColourDepth::Palette256, 0x70, 0x07, "\x1b[38;5;16;48;5;248m \x1b[38;5;248;48;5;16mx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    FrameWriter writer(FrameWriterOptions{c.depth});
    TextScreen s = blankScreen();
    writer.render(s);
    s.attrAt(5, 5) = c.first;
    s.attrAt(6, 5) = c.second;
    s.charAt(6, 5) = 'x';
    EXPECT_EQ(writer.render(s), std::string("\x1b[5;5H") + c.bytes);
  }
}

}  // namespace
