/*
 * Runs a three-item horizontal menu on scripted keys and checks its layout, its highlight and its
 * result. The result is the item's number from 1, or 0 for Esc and -1 for F1, wherever the
 * highlight was. run() places the cursor first, because the options give a column but no row.
 */
#include "tui/menu_bar.h"

#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "platform/screen/screen.h"
#include "support/pc_test.h"

namespace {

const char* const kItems[] = {"one", "two", "three"};

class MenuBarTest : public PcTest {
 protected:
  int16_t run(int initial = 1, int saveUnder = 0) {
    gotoxy(5, 3);
    return menuBar(kItems, 3,
                   {.column = 5,
                    .normalAttr = 0x30,
                    .selectedAttr = 0x5E,
                    .initial = initial,
                    .saveUnder = saveUnder != 0});
  }
  // The 0-based item drawn in the selected attribute, or -1.
  static int highlighted() {
    // An item takes its length plus two spaces: " one " covers columns 5 to 9, " two " 10 to 14,
    // and " three " starts at 15.
    const int starts[] = {5, 10, 15};
    int found = -1;
    // A second highlighted item turns the result into -2, so a highlight left behind is not
    // mistaken for a valid index.
    for (int i = 0; i < 3; ++i)
      if (textScreen().attrAt(starts[i], 3) == 0x5E) found = found == -1 ? i : -2;
    return found;
  }
};

TEST_F(MenuBarTest, LaysOutItemsWithASpaceOnEachSide) {
  host.press(keys::Esc);
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(text(3, 5, 21), " one  two  three ");
  EXPECT_TRUE(allAttr(5, 3, 9, 3, 0x5E));
  EXPECT_TRUE(allAttr(10, 3, 21, 3, 0x30));
  EXPECT_FALSE(textScreen().cursorVisible());
}

TEST_F(MenuBarTest, KeysAndResults) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    int16_t result;
  };
  using namespace keys;
  const Case cases[] = {
      {"enter on first", {Enter}, 1},
      {"right then enter", {Right, Enter}, 2},
      {"left wraps to last", {Left, Enter}, 3},
      {"right wraps to first", {Right, Right, Right, Enter}, 1},
      {"up down home end letters ignored", {Up, Down, Home, End, character('x'), Tab, Enter}, 1},
      {"esc after moving", {Right, Esc}, 0},
      {"f1 after moving", {Right, Right, F1}, -1},
      {"backspace and space ignored", {Backspace, Space, Right, Enter}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart(c.keys);
    EXPECT_EQ(run(), c.result);
    // Also shows that the ignored keys were read and dropped, not left in the queue.
    EXPECT_TRUE(host.done());
  }
}

TEST_F(MenuBarTest, InitialOutsideTheItemsStartsOnTheFirst) {
  for (int initial : {0, -1, 4, 3}) {
    restart({keys::Enter});
    // 3 is the last valid number and is kept; 0, -1 and 4 fall back to the first item.
    EXPECT_EQ(run(initial), initial == 3 ? 3 : 1) << initial;
  }
}

TEST_F(MenuBarTest, HighlightFollowsTheCurrentItemAtEachWait) {
  host.press({keys::Left});
  runToWait([&] { run(); });
  // Left from the first item wraps to the third, which has index 2 here.
  EXPECT_EQ(highlighted(), 2);
  EXPECT_EQ(text(3, 15, 21), " three ");
}

TEST_F(MenuBarTest, SaveUnderPutsTheRowBack) {
  for (int c = 1; c <= 80; ++c) textScreen().charAt(c, 3) = '#';
  host.press(keys::Right).press(keys::Enter);
  EXPECT_EQ(run(1, 1), 2);
  EXPECT_EQ(text(3), std::string(80, '#'));
  // The attributes must come back as well as the characters.
  EXPECT_TRUE(allAttr(1, 3, 80, 3, 0x07));
}

}  // namespace
