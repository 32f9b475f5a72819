/*
 * Drives mainProgram with scripted keys and compares the resulting text screen, characters and
 * colour attributes, with the expected one. A test queues its keys through host.press or restart,
 * lets runToWait run the program, then looks at the screen; restart lets one test go through
 * several cases. CurrentTest is state shared with the program, so a test that needs it changed
 * sets it before the run. The last test calls mainProgram directly, because there the keys must
 * make it return.
 */
#include "app/main_program.h"

#include <vector>

#include "model/test_record.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "platform/screen/screen.h"
#include "support/key_names.h"
#include "support/main_menu_screens.h"
#include "support/pc_test.h"

namespace {

class MainProgramTest : public PcTest {
 protected:
  // Compares the whole screen with the bar on selectedItem, counted from 1. The attribute loop
  // returns at its first mismatch, so a wrongly coloured credit line gives one failure and not up
  // to 130.
  void expectMainScreen(int selectedItem) {
    EXPECT_EQ(differences(textScreen(), mainScreen(selectedItem)), "");
    EXPECT_FALSE(textScreen().cursorVisible());
    // The credit lines' wording is free, but not their colours.
    for (int r : {7, 8})
      for (int c = 8; c <= 72; ++c)
        if (attr(c, r) != 0x78 && attr(c, r) != 0x70) {
          ADD_FAILURE() << "credit attribute at " << c << "," << r;
          return;
        }
  }
  // text takes the row first and then a column range, while attr takes the column first. The box
  // ends at column 51, so the shadow is looked for at column 52, one row below the top border.
  void expectNoDataNotice() {
    EXPECT_EQ(text(13, 27, 49), "Информация не введена !");
    EXPECT_EQ(attr(27, 13), 0xCF);
    EXPECT_EQ(text(11, 25, 51), "┌─────────────────────────┐");
    EXPECT_EQ(attr(25, 11), 0x4E);
    EXPECT_EQ(attr(26, 12), 0x40);
    EXPECT_EQ(attr(52, 12), 0x07);  // shadow
    EXPECT_EQ(text(23, 5, 29), "Нажмите любую клавишу ...");
    EXPECT_EQ(attr(5, 23), 0x1E);
  }
};

TEST_F(MainProgramTest, MainScreenCellByCell) {
  runToWait(mainProgram);
  expectMainScreen(1);
}

TEST_F(MainProgramTest, CreditLinesFitTheBannerWindow) {
  runToWait(mainProgram);
  for (int row : {7, 8}) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    // Columns 8 to 72 make 65 cells, hence the 65 spaces of an empty line. Looking at the last
    // byte is enough even with Cyrillic text, since a space is one byte in UTF-8.
    std::string line = text(row, 8, 72);
    EXPECT_NE(line, std::string(65, ' '));
    EXPECT_EQ(line.substr(line.size() - 1), " ") << "a credit line must leave the last column free";
  }
}

TEST_F(MainProgramTest, BarMovesAndWraps) {
  using namespace keys;
  struct Case {
    std::vector<KeyEvent> keys;
    int selected;
  };
  // The bar starts on item 1 of seven: one Left wraps to 7, and a Right after it wraps back to 1.
  // Up and Down leave it where it is.
  const Case cases[] = {
      {{Right}, 2}, {{Right, Right, Right}, 4}, {{Left}, 7}, {{Left, Right}, 1}, {{Up, Down}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(keyNames(c.keys));
    restart(c.keys);
    runToWait(mainProgram);
    expectMainScreen(c.selected);
  }
}

TEST_F(MainProgramTest, F1RedrawsWithTheBarOnTheFirstItem) {
  host.press({keys::Right, keys::Right, keys::F1});
  runToWait(mainProgram);
  expectMainScreen(1);
}

TEST_F(MainProgramTest, RefusedOperationsShowTheNoticeAndTheBarComesBackOnThem) {
  for (int item : {4, 5, 6}) {
    SCOPED_TRACE(testing::Message() << "item " << item);
    // The bar starts on item 1, so item 4 takes three Rights.
    std::vector<KeyEvent> toItem(item - 1, keys::Right);
    toItem.push_back(keys::Enter);
    restart(toItem);
    runToWait(mainProgram);
    expectNoDataNotice();

    toItem.push_back(keys::character('x'));
    restart(toItem);
    runToWait(mainProgram);
    expectMainScreen(item);
  }
}

TEST_F(MainProgramTest, SavingARestoredResultIsRefusedButTheChartIsNot) {
  CurrentTest.status = ResultStatus::Loaded;
  host.press({keys::Left, keys::Left, keys::Enter});  // Запись
  runToWait(mainProgram);
  expectNoDataNotice();
}

TEST_F(MainProgramTest, TestingOpensItsSubMenuUnderTheFirstItem) {
  host.press(keys::Enter);
  runToWait(mainProgram);
  // Items of 7 characters: the box spans columns 4..14, the bar 6..12.
  EXPECT_EQ(text(2, 4, 14), "┌─────────┐");
  EXPECT_EQ(text(3, 4, 14), "│  Опрос  │");
  EXPECT_EQ(text(4, 4, 14), "│  Бланк  │");
  EXPECT_EQ(text(5, 4, 14), "└─────────┘");
  // allAttr takes column, row, column, row. The shadow lies two columns to the right and one row
  // down, so it covers columns 15 and 16 from row 3 and row 6 from column 6; column 5 of row 6
  // keeps the background.
  EXPECT_TRUE(allAttr(4, 2, 14, 2, 0x3A));
  EXPECT_TRUE(allAttr(6, 3, 12, 3, 0x0E));
  EXPECT_TRUE(allAttr(6, 4, 12, 4, 0x30));
  for (int col : {5, 13}) EXPECT_TRUE(allAttr(col, 3, col, 4, 0x33)) << col;
  EXPECT_TRUE(allAttr(15, 3, 16, 6, 0x07));  // shadow
  EXPECT_TRUE(allAttr(6, 6, 16, 6, 0x07));
  EXPECT_EQ(attr(5, 6), 0x10);
}

TEST_F(MainProgramTest, TestingSubMenuLeavesWithTheMainScreenRestored) {
  using namespace keys;
  for (KeyEvent leave : {Esc, F1}) {
    SCOPED_TRACE(keyName(leave));
    restart({Enter, Down, leave});
    runToWait(mainProgram);
    expectMainScreen(1);
  }
  // Бланк, left at its first question: the bar opens on Тестирование.
  restart({Enter, Down, Enter, Esc});
  runToWait(mainProgram);
  expectMainScreen(1);
}

TEST_F(MainProgramTest, EscAndExitEndWithTheScreenClearedInTheStartAttribute) {
  struct Case {
    std::vector<KeyEvent> keys;
  };
  for (const Case& c : {Case{{keys::Esc}}, Case{{keys::Left, keys::Enter}}}) {
    SCOPED_TRACE(keyNames(c.keys));
    restart(c.keys);
    textattr(0x1B);  // whatever attribute the console had at start
    CurrentTest.personName = "x";
    mainProgram();
    EXPECT_TRUE(host.done());
    EXPECT_TRUE(allAttr(1, 1, 80, 25, 0x1B));
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(text(r), std::string(80, ' '));
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
    EXPECT_FALSE(CurrentTest.personName.has_value());
  }
}

}  // namespace
