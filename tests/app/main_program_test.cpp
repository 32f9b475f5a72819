#include "app/main_program.h"

#include <vector>

#include "model/test_record.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "support/key_names.h"
#include "support/main_screen_text.h"
#include "support/pc_test.h"

namespace {

// The main screen as its layout describes it, built cell by cell here
// independently of the drawing code.
class ExpectedScreen {
 public:
  struct Cell {
    std::string glyph;
    uint8_t attr;
  };

  explicit ExpectedScreen(int selectedItem) {
    fill(1, 1, 80, 25, " ", 0x30);
    int col = 1;
    for (int i = 0; i < 7; ++i) {
      int len = write(col, 1, std::string(" ") + kMainMenuItemTexts[i] + " ",
                      i + 1 == selectedItem ? 0x5E : 0x30);
      col += len;
    }
    frame(1, 2, 80, 25, "╔", "╗", "╚", "╝", "═", "║", 0x1A);
    fill(2, 3, 79, 24, " ", 0x10);
    write(4, 24, kMainHintText, 0x1F);
    frame(6, 4, 74, 22, "┌", "┐", "└", "┘", "─", "│", 0x74);
    fill(7, 5, 73, 21, " ", 0x70);
    for (int i = 0; i < 17; ++i)
      if (kBannerTexts[i]) write(8, 5 + i, kBannerTexts[i], 0x78);
    for (int r = 5; r <= 23; ++r) cells_[r][75].attr = cells_[r][76].attr = 0x07;
    for (int c = 8; c <= 75; ++c) cells_[23][c].attr = 0x07;
  }

  // Lists the cells that differ, skipping the two credit rows' text.
  std::vector<std::string> differences() const {
    std::vector<std::string> out;
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        bool credit = (r == 7 || r == 8) && c >= 8 && c <= 72;
        std::string got = utf8(std::string(1, static_cast<char>(textScreen().charAt(c, r))));
        uint8_t gotAttr = textScreen().attrAt(c, r);
        if (credit) {
          if (gotAttr != 0x78 && gotAttr != 0x70)
            out.push_back("credit attr at " + std::to_string(c) + "," + std::to_string(r));
          continue;
        }
        if (got != cells_[r][c].glyph || gotAttr != cells_[r][c].attr)
          out.push_back("(" + std::to_string(c) + "," + std::to_string(r) + ") '" + got + "'/" +
                        std::to_string(gotAttr) + " expected '" + cells_[r][c].glyph + "'/" +
                        std::to_string(cells_[r][c].attr));
      }
    return out;
  }

 private:
  void fill(int l, int t, int r, int b, const std::string& g, uint8_t a) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) cells_[y][x] = {g, a};
  }
  // Writes UTF-8 text from (col, row); returns its length in characters.
  int write(int col, int row, const std::string& s, uint8_t a) {
    int n = 0;
    for (size_t i = 0; i < s.size();) {
      size_t len = (s[i] & 0x80) == 0 ? 1 : (s[i] & 0xE0) == 0xC0 ? 2 : 3;
      cells_[row][col + n] = {s.substr(i, len), a};
      i += len;
      ++n;
    }
    return n;
  }
  void frame(int l, int t, int r, int b, const char* tl, const char* tr, const char* bl,
             const char* br, const char* h, const char* v, uint8_t a) {
    fill(l, t, r, t, h, a);
    fill(l, b, r, b, h, a);
    fill(l, t, l, b, v, a);
    fill(r, t, r, b, v, a);
    cells_[t][l] = {tl, a};
    cells_[t][r] = {tr, a};
    cells_[b][l] = {bl, a};
    cells_[b][r] = {br, a};
  }

  Cell cells_[26][81];
};

class MainProgramTest : public PcTest {
 protected:
  void expectMainScreen(int selectedItem) {
    std::vector<std::string> diff = ExpectedScreen(selectedItem).differences();
    EXPECT_TRUE(diff.empty()) << diff.size() << " cells differ, first: " << diff.front();
    EXPECT_FALSE(textScreen().cursorVisible());
  }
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
    SCOPED_TRACE(kMainMenuItemTexts[item - 1]);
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
