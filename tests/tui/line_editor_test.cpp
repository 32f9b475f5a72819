/*
 * Runs the one-line editor on scripted keys and compares the string it returns with the cells it
 * leaves on the screen. The editor works at the cursor in the current text attribute, so the
 * edit() helper sets both before calling editLine. Enter returns the text, which may be empty, and
 * Esc returns no string. Where the cursor or the cells matter in mid-edit, runToWait stops the
 * editor while it waits for the next key.
 */
#include "tui/line_editor.h"

#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "platform/screen/screen.h"
#include "support/pc_test.h"

namespace {

using namespace keys;

class LineEditorTest : public PcTest {
 protected:
  std::optional<std::string> edit(int col, int row, const char* initial, int maxLen) {
    gotoxy(col, row);
    textattr(0x5E);
    return editLine(initial, maxLen);
  }
};

TEST_F(LineEditorTest, DateFieldRefusesANinthCharacter) {
  host.type("9");
  // The eight characters fill columns 36 to 43, and the cursor rests at 44, one past the text. The
  // refused 9 must leave that cell blank.
  runToWait([&] { edit(36, 7, "05.06.00", 8); });
  EXPECT_EQ(text(7, 36, 44), "05.06.00 ");
  EXPECT_EQ(wherex(), 44);
  EXPECT_EQ(attr(36, 7), 0x5E);

  restart({Enter});
  EXPECT_EQ(edit(36, 7, "05.06.00", 8), "05.06.00");
}

TEST_F(LineEditorTest, NameFieldTakesFiftySevenCharacters) {
  std::string name(58, 'x');
  // Index 56 is the 57th and last character that fits; the x after it is refused. The y therefore
  // lands at column 12 + 56 = 68, with a blank at 69.
  name[56] = 'y';
  host.type(name).press(Enter);
  EXPECT_EQ(edit(12, 14, "", 57), std::string(56, 'x') + "y");
  EXPECT_EQ(text(14, 67, 69), "xy ");
}

TEST_F(LineEditorTest, MaxLenIsCutToTheRoomLeftOnTheLine) {
  host.type("abcdefgh").press(Enter);
  // From column 75 there is room for 80 - 75 = 5 characters, because column 80 is kept for the
  // cursor after the text.
  EXPECT_EQ(edit(75, 3, "", 8), "abcde");
  EXPECT_EQ(text(3, 75, 80), "abcde ");
  restart({Enter});
  EXPECT_EQ(edit(75, 3, "1234567", 8), "12345");  // the initial text is cut too
}

TEST_F(LineEditorTest, EditingKeys) {
  struct Case {
    const char* name;
    const char* initial;
    int maxLen;
    std::vector<KeyEvent> keys;
    std::string result;
  };
  // Editing starts after the last character, and typing inserts. In "abcd" two Lefts put the
  // cursor before c, so Backspace removes b and Del removes c. Codes below 32 are ignored, while
  // 127 and the codes from 128 up go in as characters.
  const Case cases[] = {
      {"backspace at the start", "abc", 10, {Home, Backspace}, "abc"},
      {"del at the end", "abc", 10, {Del}, "abc"},
      {"del on one character", "a", 10, {Home, Del}, ""},
      {"backspace in the middle", "abcd", 10, {Left, Left, Backspace}, "acd"},
      {"del in the middle", "abcd", 10, {Left, Left, Del}, "abd"},
      {"insert into a nearly full line", "abcd", 5, {Home, Right, character('X')}, "aXbcd"},
      {"a full line refuses more", "abcde", 5, {Home, character('X')}, "abcde"},
      {"home then typing", "bc", 10, {Home, character('a')}, "abc"},
      {"end after home", "ab", 10, {Home, End, character('c')}, "abc"},
      {"left and right stop at the ends", "ab", 10, {Right, Home, Left, character('<')}, "<ab"},
      {"control codes do nothing", "ab", 10, {character(1), Tab, character(31), Up, F1}, "ab"},
      {"enter on an empty line", "", 10, {}, ""},
      {"cyrillic and 127",
       "",
       10,
       {character(0x80), character(0xAF), character(0xE0), character(0xFF), character(0x7F)},
       "\x80\xAF\xE0\xFF\x7F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart(c.keys);
    host.press(Enter);
    std::optional<std::string> got = edit(20, 10, c.initial, c.maxLen);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.result);
    // What is returned is what the line shows.
    EXPECT_EQ(text(10, 20, 20 + static_cast<int>(c.result.size())), utf8(c.result) + " ");
  }
}

TEST_F(LineEditorTest, EscGivesNoStringEvenAfterTyping) {
  host.type("abc").press(Esc);
  EXPECT_FALSE(edit(20, 10, "", 10).has_value());
  EXPECT_EQ(text(10, 20, 22), "abc");  // the characters stay on the screen
}

TEST_F(LineEditorTest, OnlyTheMovedCellsAreRewritten) {
  // Mark every cell; a rewritten cell takes the editor's attribute again.
  auto mark = [] {
    for (int c = 1; c <= 80; ++c) textScreen().attrAt(c, 10) = 0x11;
  };
  // The second mark wipes the traces of Backspace, so the attributes checked below belong to the
  // insertion of Z alone.
  host.press({Left, Left, Left}).then(mark).press(Backspace).then(mark).press(character('Z'));
  runToWait([&] { edit(20, 10, "abcdef", 10); });
  // Backspace at index 3 moved d, e, f left and blanked the old last cell;
  // then Z at index 2 moved d, e, f back right.
  EXPECT_EQ(text(10, 20, 26), "abZdef ");
  EXPECT_TRUE(allAttr(20, 10, 21, 10, 0x11));
  EXPECT_TRUE(allAttr(22, 10, 25, 10, 0x5E));
  EXPECT_EQ(attr(26, 10), 0x11);
  // The cursor went from 26 to 23 with three Lefts, to 22 with Backspace and back to 23 with Z.
  EXPECT_EQ(wherex(), 23);
}

}  // namespace
