/*
 * Checks the text console by writing through its calls and reading the cells, attributes and
 * cursor back from the emulated screen. Two coordinate systems meet here: window(), gettext() and
 * puttext() take screen positions, while gotoxy() and the cursor read-back count from 1 inside the
 * current window. Window, cursor and attribute are shared state that each call leaves for the
 * next, so the order of calls within a test matters. The last test turns to the keyboard, which is
 * fed with queued keys.
 */
#include "platform/screen/console.h"

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/screen.h"
#include "support/pc_test.h"

namespace {

class ConsoleTest : public PcTest {};

struct Cursor {
  int x, y;
  // Lets EXPECT_EQ compare both coordinates in one check.
  bool operator==(const Cursor&) const = default;
};
Cursor cursor() {
  return {wherex(), wherey()};
}

TEST_F(ConsoleTest, ControlBytesMoveTheCursorAndOthersAreGlyphs) {
  window(10, 5, 30, 10);
  // On the second row X overwrites d, leaving the cursor at column 3. Of the four backspaces two
  // reach column 1 and two do nothing, then y replaces c. Backspace moves without erasing, so X
  // survives.
  cputs("ab\r\ncd\bX\b\b\b\by");
  EXPECT_EQ(text(5, 10, 11), "ab");
  EXPECT_EQ(text(6, 10, 11), "yX");  // BS stops at column 1 of the window
  // 0x1B must come out as an arrow glyph here, not start an escape sequence.
  cputs("\r\n\x18\x19\x1A\x1B\xB3\xDA");
  EXPECT_EQ(text(7, 10, 15), "↑↓→←│┌");
}

TEST_F(ConsoleTest, WrapsAtTheWindowsLastColumnAndScrollsAtItsLastRow) {
  // Outside the window nothing may change.
  textScreen().charAt(9, 5) = 'L';
  // charAt() takes the column first, while text() takes the row first.
  textScreen().charAt(15, 6) = 'R';
  window(10, 5, 14, 6);
  textattr(0x1E);
  // Five characters fill the first row and two go to the second, so the cursor ends at column 3 of
  // row 2.
  cputs("abcdefg");
  EXPECT_EQ(text(5, 10, 14), "abcde");
  EXPECT_EQ(text(6, 10, 14), "fg   ");
  EXPECT_EQ(cursor(), (Cursor{3, 2}));

  cputs("hij");  // the window's bottom-right cell scrolls at once
  EXPECT_EQ(text(5, 10, 14), "fghij");
  EXPECT_EQ(text(6, 10, 14), "     ");
  EXPECT_TRUE(allAttr(10, 6, 14, 6, 0x1E));
  EXPECT_EQ(cursor(), (Cursor{1, 2}));
  EXPECT_EQ(text(5, 9, 9), "L");
  EXPECT_EQ(text(6, 15, 15), "R");
}

TEST_F(ConsoleTest, ALineThatFillsTheWidthFollowedByCrLfLeavesAnEmptyRow) {
  window(1, 1, 5, 5);
  // Writing e already moves the cursor to row 2, so the LF goes on to row 3 and row 2 stays blank.
  cputs("abcde\r\nf");
  EXPECT_EQ(text(2, 1, 5), "     ");
  EXPECT_EQ(text(3, 1, 1), "f");
}

TEST_F(ConsoleTest, LineFeedOnTheLastRowScrollsTheWindow) {
  window(1, 1, 3, 2);
  // The second LF comes on the bottom row, so a scrolls out and c lands on the fresh row.
  cputs("a\r\nb\r\nc");
  EXPECT_EQ(text(1, 1, 3), "b  ");
  EXPECT_EQ(text(2, 1, 3), "c  ");
}

TEST_F(ConsoleTest, ImpossibleWindowsAreIgnored) {
  window(10, 5, 20, 8);
  gotoxy(3, 2);
  struct Rect {
    int l, t, r, b;
  };
  // Each rectangle breaks one limit by one: left, top, right, bottom, then left past right and top
  // past bottom. A refused call must keep both the window and the cursor.
  for (Rect w : {Rect{0, 1, 80, 25}, Rect{1, 0, 80, 25}, Rect{1, 1, 81, 25}, Rect{1, 1, 80, 26},
                 Rect{20, 5, 19, 8}, Rect{10, 9, 20, 8}}) {
    SCOPED_TRACE(testing::Message()
                 << "window(" << w.l << ", " << w.t << ", " << w.r << ", " << w.b << ")");
    window(w.l, w.t, w.r, w.b);
    TextInfo info;
    gettextinfo(&info);
    EXPECT_EQ(info.winLeft, 10);
    EXPECT_EQ(info.winBottom, 8);
    EXPECT_EQ(cursor(), (Cursor{3, 2}));
  }
  window(1, 1, 80, 25);
  // An accepted window homes the cursor, even from (3, 2).
  EXPECT_EQ(cursor(), (Cursor{1, 1}));
}

TEST_F(ConsoleTest, PositionsOutsideTheWindowAreIgnored) {
  window(10, 5, 20, 8);
  gotoxy(11, 4);
  EXPECT_EQ(cursor(), (Cursor{11, 4}));
  // The window is 11 columns by 4 rows, so each point is one step beyond one edge.
  for (Cursor p : {Cursor{0, 1}, Cursor{1, 0}, Cursor{12, 1}, Cursor{1, 5}}) {
    SCOPED_TRACE(testing::Message() << "gotoxy(" << p.x << ", " << p.y << ")");
    gotoxy(p.x, p.y);
    EXPECT_EQ(cursor(), (Cursor{11, 4}));
  }
  // Screen position is window origin plus cursor minus 1: 10 + 11 - 1 = 20 and 5 + 4 - 1 = 8.
  EXPECT_EQ(textScreen().cursorCol, 20);
  EXPECT_EQ(textScreen().cursorRow, 8);
}

TEST_F(ConsoleTest, TextColorAndBackgroundKeepTheOtherBits) {
  struct Case {
    int start;
    bool background;
    int color;
    uint8_t expected;
  };
  // Text colour brings its own blink bit: 0x70 with 0x8E gives 0xFE. A background uses three bits
  // and keeps the rest: 0x0C is cut to 4, so 0x1E becomes 0x4E.
  for (Case c :
       {Case{0x70, false, 0x8E, 0xFE}, Case{0x1F, false, 11, 0x1B}, Case{0x30, false, 0x03, 0x33},
        Case{0x8E, true, 1, 0x9E}, Case{0x1E, true, 0x0C, 0x4E}}) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << "attribute 0x" << c.start
                 << (c.background ? ", textbackground(0x" : ", textcolor(0x") << c.color << ")");
    textattr(c.start);
    c.background ? textbackground(c.color) : textcolor(c.color);
    TextInfo info;
    gettextinfo(&info);
    EXPECT_EQ(info.attribute, c.expected);
  }
}

TEST_F(ConsoleTest, ClrscrInslineAndDellineWorkInTheWindowWithTheCurrentAttribute) {
  window(2, 2, 4, 4);
  textattr(0x17);
  clrscr();
  EXPECT_TRUE(allAttr(2, 2, 4, 4, 0x17));
  EXPECT_EQ(attr(1, 2), 0x07);
  EXPECT_EQ(attr(5, 2), 0x07);
  cputs("aaa");
  cputs("bbb");
  // Only two characters, because a third would fill the bottom-right cell and scroll the window.
  cputs("cc");
  // Rows: aaa / bbb / cc_ ; insert at row 2.
  textattr(0x2A);
  gotoxy(1, 2);
  // The rows from the cursor down move one lower, and cc drops off the bottom.
  insline();
  EXPECT_EQ(text(2, 2, 4), "aaa");
  EXPECT_EQ(text(3, 2, 4), "   ");
  EXPECT_EQ(text(4, 2, 4), "bbb");
  EXPECT_TRUE(allAttr(2, 3, 4, 3, 0x2A));
  EXPECT_EQ(cursor(), (Cursor{1, 2}));

  gotoxy(2, 1);
  // The whole row goes although the cursor is at column 2. The row inserted before moves to the
  // top, and the new bottom row takes the current attribute.
  delline();
  EXPECT_EQ(text(2, 2, 4), "   ");
  EXPECT_EQ(text(3, 2, 4), "bbb");
  EXPECT_EQ(text(4, 2, 4), "   ");
  EXPECT_TRUE(allAttr(2, 4, 4, 4, 0x2A));
}

TEST_F(ConsoleTest, CprintfConversionsUsedByTheScreens) {
  struct Case {
    // A callable per case, since the argument lists differ in number and type.
    std::string expected;
    std::function<void()> print;
  };
  Case cases[] = {
      {" 1.", [] { cprintf("%2u.", 1u); }},
      {"20.", [] { cprintf("%2u.", 20u); }},
      {"на  5 вопросов",
       [] { cprintf("\xAD\xA0 %2u \xA2\xAE\xAF\xE0\xAE\xE1%s", 5u, "\xAE\xA2"); }},
      {"ab      :   8", [] { cprintf("%-8s: %3d", "ab", 8); }},
      {"→ ←", [] { cprintf("%c %c", 0x1A, 0x1B); }},
  };
  int row = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    gotoxy(1, row);
    c.print();
    // The prefix is cut in bytes, which suits the Cyrillic case because both strings are UTF-8.
    EXPECT_EQ(text(row, 1, 80).substr(0, c.expected.size()), c.expected);
    ++row;
  }
}

TEST_F(ConsoleTest, GettextAndPuttextUseScreenCoordinates) {
  window(30, 10, 40, 12);
  cputs("xy");
  // Two columns by two rows at two bytes a cell, the character before its attribute; y is
  // therefore at index 2.
  uint8_t saved[2 * 2 * 2];
  ASSERT_EQ(gettext(30, 10, 31, 11, saved), 1);
  EXPECT_EQ(saved[0], 'x');
  EXPECT_EQ(saved[2], 'y');
  window(1, 1, 80, 25);
  ASSERT_EQ(puttext(1, 1, 2, 2, saved), 1);
  EXPECT_EQ(text(1, 1, 2), "xy");
  EXPECT_EQ(attr(1, 1), 0x07);
  EXPECT_EQ(gettext(79, 1, 81, 1, saved), 0);
  EXPECT_EQ(puttext(0, 1, 1, 1, saved), 0);
}

TEST_F(ConsoleTest, GetchSplitsExtendedKeysAndBioskeyPeeksWithoutTaking) {
  host.press({keys::Esc, keys::Right, keys::character('a')});
  // Scan code 1 in the high byte, ASCII 0x1B in the low one.
  EXPECT_EQ(bioskey(1), 0x011B);
  EXPECT_EQ(bioskey(1), 0x011B);  // still waiting
  EXPECT_EQ(bioskey(0), 0x011B);
  // An extended key takes two reads: 0 first, then its scan code.
  EXPECT_EQ(getch(), 0);
  EXPECT_EQ(getch(), 77);
  EXPECT_EQ(getch(), 'a');
  EXPECT_EQ(bioskey(1), 0);
  EXPECT_THROW(getch(), KeysExhausted);
}

}  // namespace
