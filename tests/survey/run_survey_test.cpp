#include "survey/run_survey.h"

#include "model/test_record.h"
#include "platform/graphics/framebuffer.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/screen.h"
#include "platform/time/clock.h"
#include "support/key_names.h"
#include "support/pc_test.h"

namespace {

using namespace keys;
using Scores = std::array<uint8_t, kScaleCount>;

class RunSurveyTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    // Keeps the date offered at entry the same on each run, since start() accepts it with a bare
    // Enter.
    setFixedDate(Date{1995, 5, 6});
  }
  // Date, name and sex, then the survey keys.
  void start(const std::vector<KeyEvent>& survey) {
    // Assumes there is no unsaved result: the guard would take this Enter, and the following keys
    // would land one prompt early.
    restart({Enter});
    host.type("\x9F\xAD").press({Enter, Enter});
    for (KeyEvent k : survey) host.press(k);
  }
  // Keys answering all 20 questions by rule(q): 0 statement A, 1 statement B.
  static std::vector<KeyEvent> answers(uint8_t (*rule)(int q)) {
    std::vector<KeyEvent> keys;
    for (int q = 1; q <= 20; ++q) {
      // A question opens on statement A, so B needs a Down first: twenty A answers are 20 keys,
      // twenty B answers 40.
      if (rule(q)) keys.push_back(Down);
      keys.push_back(Enter);
    }
    return keys;
  }
};

TEST_F(RunSurveyTest, SurveyScreenAndTheFirstQuestion) {
  start({});
  runToWait(runSurvey);
  // text() takes a row, then the first and last column; attr() takes a column, then a row. Both
  // checks here look at the corner at column 34, row 12.
  EXPECT_EQ(text(12, 34, 35), "╔═");
  EXPECT_EQ(attr(34, 12), 0x7A);
  EXPECT_EQ(text(13, 36, 51), " Векториум тест ");
  EXPECT_EQ(attr(36, 13), 0x78);
  EXPECT_EQ(text(19, 36, 65), "Используйте следующие клавиши:");
  EXPECT_EQ(text(20, 36, 63), "↑ ↓ - для выбора пункта меню");
  EXPECT_EQ(text(21, 36, 59), "Enter - для ввода ответа");
  EXPECT_EQ(text(3, 21, 57), "Какую из возможностей вы бы выбрали ?");
  EXPECT_EQ(attr(21, 3), 0x1E);
  EXPECT_EQ(text(15, 7, 27), "Вам осталось ответить");
  EXPECT_EQ(attr(7, 15), 0x1F);
  EXPECT_EQ(attr(6, 19), 0x14);
  // The question's number and the remaining count.
  EXPECT_EQ(text(6, 6, 8), " 1.");
  EXPECT_EQ(text(16, 7, 20), "на 20 вопросов");
  // Its two statements in the picker, the first current.
  EXPECT_EQ(text(6, 10, 11), "╔═");
  EXPECT_EQ(attr(10, 6), 0x3C);
  EXPECT_EQ(text(7, 12, 33), "Ухаживать за животными");
  EXPECT_EQ(text(8, 12, 38), "Обслуживать машины, приборы");
  EXPECT_EQ(attr(12, 7), 0x0E);
  EXPECT_EQ(attr(12, 8), 0x30);
}

TEST_F(RunSurveyTest, RemainingCountLine) {
  struct Case {
    int question;
    const char* number;
    const char* line;
  };
  // The count is 21 minus the question, so question 16 shows 5. The noun changes its ending at 4
  // and again at 1, and the shorter forms are padded to the same 14 cells; without the padding,
  // going from 5 to 4 would leave the last letter of the longer word on the screen.
  const Case cases[] = {
      {1, " 1.", "на 20 вопросов"},  {16, "16.", "на  5 вопросов"}, {17, "17.", "на  4 вопроса "},
      {19, "19.", "на  2 вопроса "}, {20, "20.", "на  1 вопрос  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "question " << c.question);
    // Answer B before, so each question must open on its first statement again.
    std::vector<KeyEvent> keys;
    for (int q = 1; q < c.question; ++q) keys.insert(keys.end(), {Down, Enter});
    start(keys);
    runToWait(runSurvey);
    EXPECT_EQ(text(6, 6, 8), c.number);
    EXPECT_EQ(text(16, 7, 20), c.line);
    EXPECT_EQ(attr(12, 7), 0x0E);
  }
}

TEST_F(RunSurveyTest, AnswersAreScoredAndTheChartFollowsAtOnce) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    Scores scores;
  };
  // Each expected row adds up to 20, one point per question. The all-A and all-B rows add up to 8
  // on each scale, a quick check when the table is edited.
  const Case cases[] = {
      {"all A", answers([](int) -> uint8_t { return 0; }), {6, 4, 4, 2, 4}},
      {"all B", answers([](int) -> uint8_t { return 1; }), {2, 4, 4, 6, 4}},
      {"A then B", answers([](int q) -> uint8_t { return q > 10; }), {4, 4, 4, 4, 4}},
      {"alternating", answers([](int q) -> uint8_t { return q % 2 == 0; }), {2, 2, 4, 6, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A finished case leaves its result Unsaved, which would bring up the guard in the next run.
    resetCurrentTest();
    start(c.keys);
    runToWait(runSurvey);
    EXPECT_EQ(CurrentTest.scores, c.scores);
    EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
    EXPECT_TRUE(framebuffer().active) << "the chart is shown without a further key";

    // One key closes the chart and the survey returns.
    resetCurrentTest();
    start(c.keys);
    host.press(Space);
    runSurvey();
    EXPECT_TRUE(host.done());
    EXPECT_FALSE(framebuffer().active);
    EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  }
}

TEST_F(RunSurveyTest, ChoosingWithinAQuestion) {
  struct Case {
    const char* name;
    std::vector<KeyEvent> keys;
    uint8_t answer;
  };
  // The F1 rows show that the choice is reset: Down, F1, Enter gives 0, while Down, Enter gives 1.
  const Case cases[] = {
      {"Enter on the first", {Enter}, 0},
      {"Enter on the second", {Down, Enter}, 1},
      {"down and up again", {Down, Up, Enter}, 0},
      {"F1 puts the question again", {Down, F1, Enter}, 0},
      {"F1 then the second", {F1, Down, Enter}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetCurrentTest();
    // 7 is neither answer, so a 0 or 1 read back must have been stored by this run.
    CurrentTest.answers.fill(7);
    start(c.keys);
    runToWait(runSurvey);
    EXPECT_EQ(CurrentTest.answers[0], c.answer);
    EXPECT_EQ(text(6, 6, 8), " 2.");
  }
}

TEST_F(RunSurveyTest, WhatEscLeavesBehind) {
  auto earlier = [] {
    resetCurrentTest();
    CurrentTest.personName = "Old";
    CurrentTest.answers.fill(1);
    CurrentTest.scores = {2, 4, 4, 6, 4};
    CurrentTest.status = ResultStatus::Unsaved;
  };

  // In the guard: everything as it was, and the survey does not start.
  earlier();
  restart({Esc});
  runSurvey();
  EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
  EXPECT_EQ(*CurrentTest.personName, "Old");
  EXPECT_EQ(CurrentTest.scores, (Scores{2, 4, 4, 6, 4}));

  // In the personal data entry: no result and no name.
  earlier();
  restart({Enter, Esc});  // Не записывать, then Esc at the date
  runSurvey();
  EXPECT_EQ(CurrentTest.status, ResultStatus::None);
  EXPECT_FALSE(CurrentTest.personName.has_value());
  EXPECT_EQ(CurrentTest.scores, (Scores{2, 4, 4, 6, 4}));

  // At question 4, Да in the box: the new name, three new answers, the rest
  // as they were.
  earlier();
  restart({Enter, Enter});
  host.type("\x9F\xAD").press({Enter, Enter, Enter, Enter, Enter, Esc, Left, Enter});
  runSurvey();
  EXPECT_EQ(CurrentTest.status, ResultStatus::None);
  EXPECT_EQ(*CurrentTest.personName, "\x9F\xAD");
  EXPECT_EQ(CurrentTest.answers[2], 0);
  EXPECT_EQ(CurrentTest.answers[3], 1);
  EXPECT_EQ(CurrentTest.scores, (Scores{0, 0, 0, 0, 0}));
  EXPECT_FALSE(framebuffer().active);
}

// A stray Esc after an answer asks first, on Нет; before the first answer
// there is nothing to lose and it leaves at once.
TEST_F(RunSurveyTest, EscAfterAnAnswerAsksBeforeTheAnswersAreLost) {
  auto fourAnswers = [] { return std::vector<KeyEvent>{Down, Enter, Enter, Down, Enter, Enter}; };
  // Every cell's character and attribute, to see the screen come back whole.
  auto wholeScreen = [] {
    std::string cells;
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col)
        cells += {static_cast<char>(ch(col, row)), static_cast<char>(attr(col, row))};
    return cells;
  };
  start(fourAnswers());
  runToWait(runSurvey);
  const std::string atQuestion5 = wholeScreen();

  resetCurrentTest();
  std::vector<KeyEvent> keys = fourAnswers();
  keys.push_back(Esc);
  start(keys);
  runToWait(runSurvey);
  EXPECT_EQ(text(10, 23, 25), "┌──");
  EXPECT_EQ(attr(23, 10), 0x4F);
  EXPECT_EQ(text(11, 25, 48), "       В Н И М А Н И Е !");
  EXPECT_EQ(attr(32, 11), 0xCE);
  EXPECT_EQ(text(12, 25, 47), "        Прервать опрос?");
  EXPECT_EQ(text(13, 25, 50), "    Ответы будут потеряны.");
  EXPECT_EQ(attr(29, 13), 0x4E);
  EXPECT_EQ(text(14, 35, 44), "  Да  Нет ");
  EXPECT_EQ(attr(35, 14), 0x40) << "Да";
  EXPECT_EQ(attr(40, 14), 0x70) << "Нет, the default";
  EXPECT_EQ(text(6, 6, 8), " 5.");
  EXPECT_EQ(text(7, 12, 13), "  ") << "the question's list is closed under the box";

  // Нет, and Esc or F1 in the box likewise: question 5 again, the box gone,
  // and the answers given so far are those of the finished survey.
  for (KeyEvent stay : {Enter, Esc, F1}) {
    SCOPED_TRACE(keyName(stay));
    resetCurrentTest();
    keys = fourAnswers();
    keys.insert(keys.end(), {Esc, stay});
    start(keys);
    runToWait(runSurvey);
    EXPECT_EQ(wholeScreen(), atQuestion5) << "question 5 as it was first put, the box gone";

    for (int q = 5; q <= 20; ++q) keys.push_back(Enter);
    resetCurrentTest();
    start(keys);
    runToWait(runSurvey);
    EXPECT_EQ(CurrentTest.status, ResultStatus::Unsaved);
    EXPECT_EQ(CurrentTest.answers[0], 1);
    EXPECT_EQ(CurrentTest.answers[1], 0);
    EXPECT_EQ(CurrentTest.answers[2], 1);
    EXPECT_EQ(CurrentTest.answers[3], 0);
  }

  // After the first answer the box comes already.
  resetCurrentTest();
  start({Down, Enter, Esc});
  runToWait(runSurvey);
  EXPECT_EQ(text(12, 25, 47), "        Прервать опрос?");
  EXPECT_EQ(text(6, 6, 8), " 2.");

  // Before the first answer: no box, the survey is left.
  resetCurrentTest();
  start({Down, Esc});
  runSurvey();
  EXPECT_TRUE(host.done());
  EXPECT_EQ(CurrentTest.status, ResultStatus::None);
}

TEST_F(RunSurveyTest, ARestoredResultIsNotGuardedButIsGoneOnceTheEntryStarts) {
  CurrentTest.status = ResultStatus::Loaded;
  CurrentTest.personName = "Restored";
  restart({});
  runToWait(runSurvey);
  EXPECT_EQ(text(4, 20, 59), "Введите текущую дату и нажмите < Enter >");
  EXPECT_EQ(CurrentTest.status, ResultStatus::None);
}

}  // namespace
