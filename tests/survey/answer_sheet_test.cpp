/*
 * Plays key scripts through the whole entry, from the date question to the grid of answers, and
 * checks the drawn grid, the cursor, the scores and status left in CurrentTest, and what becomes
 * of a result already held. Scripts without a closing Esc go through runToWait, so the grid is
 * still up to be looked at; those that end with Esc call enterAnswerSheet directly and check what
 * it left behind.
 */
#include "survey/answer_sheet.h"

#include "model/test_record.h"
#include "platform/keyboard/keys.h"
#include "platform/time/clock.h"
#include "support/pc_test.h"

namespace {

using namespace keys;
using Scores = std::array<uint8_t, kScaleCount>;

class AnswerSheetTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    setFixedDate(Date{1995, 5, 6});
  }
  // Date, name and sex, then the grid keys.
  void start(const std::vector<KeyEvent>& grid) {
    restart({Enter});
    // The two bytes are "Ян" in CP866. The first Enter ends the name, the second takes the sex the
    // bar stands on.
    host.type("\x9F\xAD").press({Enter, Enter});
    for (KeyEvent k : grid) host.press(k);
  }
  // The question (1..20) whose cell is highlighted.
  static int cursorQuestion() {
    // Gives 0 when no cell is highlighted and -1 when more than one is, so a match with a question
    // also proves that the highlight is on that cell alone. Question 13, for example, is looked
    // for at column 21 + 5 * 2 = 31, row 15.
    int found = 0;
    for (int k = 1; k <= 20; ++k) {
      int col = 21 + 5 * ((k - 1) % 10), row = k <= 10 ? 12 : 15;
      if (attr(col, row) == 0x0E) found = found ? -1 : k;
    }
    return found;
  }
};

TEST_F(AnswerSheetTest, GridScreen) {
  start({});
  runToWait(enterAnswerSheet);
  // text takes the row first and then the columns, while attr takes the column first.
  EXPECT_EQ(text(6, 20, 58), "       Т А Б Л И Ц А   О Т В Е Т О В   ");
  EXPECT_EQ(attr(20, 6), 0x1C);
  EXPECT_EQ(text(23, 5, 64), "ESC - для выхода  Пробел - изменение  ↑ ↓ → ← - выбор пункта");
  EXPECT_EQ(attr(5, 23), 0x1E);
  EXPECT_EQ(text(10, 18, 67), "│   1    2    3    4    5    6    7    8    9   10");
  EXPECT_EQ(text(11, 14, 69), "────┼" + repeated("─", 51));
  EXPECT_EQ(text(15, 15, 18), "1  │");
  // Row 15 is left out because the check above already covers its column 18.
  for (int row : {12, 13, 14, 16, 17}) EXPECT_EQ(text(row, 18, 18), "│") << row;
  EXPECT_EQ(text(12, 21, 68), " A    A    A    A    A    A    A    A    A    A ");
  EXPECT_EQ(attr(22, 15), 0x1B);
  EXPECT_TRUE(allAttr(21, 12, 23, 12, 0x0E));
  EXPECT_EQ(attr(22, 10), 0x1F);
}

TEST_F(AnswerSheetTest, CursorMoves) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    int question;
  };
  auto rights = [](int n) { return std::vector<KeyEvent>(n, Right); };
  auto with = [](std::vector<KeyEvent> v, std::initializer_list<KeyEvent> more) {
    v.insert(v.end(), more);
    return v;
  };
  // Each script starts on question 1. 25 rights reach question 20 after 19 steps, and the other 6
  // must hold there. Up and down keep the column, so 2 and 12 are neighbours.
  const Case cases[] = {
      {"left on 1 holds", {Left}, 1},
      {"right on 20 holds", rights(25), 20},
      {"right on 10 goes to 11", rights(10), 11},
      {"left on 11 goes to 10", with(rights(10), {Left}), 10},
      {"up on the first row", {Right, Up}, 2},
      {"down then down", {Right, Down, Down}, 12},
      {"down then up", {Right, Down, Up}, 2},
      {"other keys", {Right, Enter, character('a'), character('5'), Home, End, PgDn, Tab}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.keys);
    runToWait(enterAnswerSheet);
    EXPECT_EQ(cursorQuestion(), c.question);
    EXPECT_EQ(text(12, 21, 68), " A    A    A    A    A    A    A    A    A    A ");
  }
}

TEST_F(AnswerSheetTest, ScoresAndStatus) {
  // Builds the keys for a full sheet: Space turns the answer to B where rule says so, then Right
  // goes on. The Right after question 20 does nothing, as the cursor holds there.
  auto sheet = [](uint8_t (*rule)(int q)) {
    std::vector<KeyEvent> keys;
    for (int q = 1; q <= 20; ++q) {
      if (rule(q)) keys.push_back(Space);
      keys.push_back(Right);
    }
    keys.push_back(Esc);
    return keys;
  };
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    Scores scores;
    ResultStatus status;
  };
  // The scores in each row add up to 20, as many as there are questions. B on question 3 moves one
  // point from the fifth scale to the first: 6,4,4,2,4 becomes 7,4,4,2,3. Two flips of one cell
  // bring back the starting scores, yet the status is Unsaved.
  const Case cases[] = {
      {"Esc at once", {Esc}, {6, 4, 4, 2, 4}, ResultStatus::None},
      {"all B", sheet([](int) -> uint8_t { return 1; }), {2, 4, 4, 6, 4}, ResultStatus::Unsaved},
      {"A then B",
       sheet([](int q) -> uint8_t { return q > 10; }),
       {4, 4, 4, 4, 4},
       ResultStatus::Unsaved},
      {"alternating",
       sheet([](int q) -> uint8_t { return q % 2 == 0; }),
       {2, 2, 4, 6, 6},
       ResultStatus::Unsaved},
      {"Space on 3", {Right, Right, Space, Esc}, {7, 4, 4, 2, 3}, ResultStatus::Unsaved},
      {"two flips of one cell", {Space, Space, Esc}, {6, 4, 4, 2, 4}, ResultStatus::Unsaved},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the Unsaved result of the case before would bring up the guard, which would
    // take the first keys of the script.
    resetCurrentTest();
    start(c.keys);
    enterAnswerSheet();
    EXPECT_EQ(CurrentTest.scores, c.scores);
    EXPECT_EQ(CurrentTest.status, c.status);
    EXPECT_EQ(*CurrentTest.personName, "\x9F\xAD");
  }
  // Space on 3 shows B there, the cursor still on it.
  resetCurrentTest();
  start({Right, Right, Space});
  runToWait(enterAnswerSheet);
  EXPECT_EQ(text(12, 31, 33), " B ");
  EXPECT_EQ(cursorQuestion(), 3);
}

TEST_F(AnswerSheetTest, ResultsInHandBeforeTheSheet) {
  // Esc in the guard keeps the unsaved result; the sheet does not start.
  CurrentTest.status = ResultStatus::Unsaved;
  CurrentTest.personName = "Old";
  CurrentTest.scores = {8, 8, 2, 1, 1};
  restart({Right, Esc});
  enterAnswerSheet();
  EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  EXPECT_EQ(*CurrentTest.personName, "Old");
  EXPECT_EQ(CurrentTest.scores, (Scores{8, 8, 2, 1, 1}));

  // A restored result is gone once the entry starts, also when it is left.
  CurrentTest.status = ResultStatus::Loaded;
  // This Esc reaches the entry itself: had a guard taken it, the result would have been kept as
  // above.
  restart({Esc});
  enterAnswerSheet();
  EXPECT_EQ(CurrentTest.status, ResultStatus::None);
  EXPECT_FALSE(CurrentTest.personName.has_value());
}

}  // namespace
