// Esc amid Опрос's questions on a real terminal: before the first answer it
// leaves at once; after one it asks, Нет goes back to the question with the
// answers kept, Да leaves with no result, as Esc left before.

#include <string>

#include "graphics_pane.h"
#include "support/main_menu_screens.h"
#include "survey_screens.h"
#include "survey_test.h"

namespace {

constexpr DepthSetup kDepth = kDepthSetups[0];

class SurveyEsc : public SurveyTest {
 protected:
  const std::string name = "Петрова Анна";

  // From the main screen on Тестирование to question 1.
  Result openSurvey() {
    std::string date;
    if (Result r = openFromMenu(date, Entry::Survey); !r) return r;
    if (Result r = acceptDate(date); !r) return r;
    if (Result r = enterName(date, name, name); !r) return r;
    return chooseSex(2, question(1, 1));
  }
  // Questions from..to answered on A, each waited for.
  Result answerOnA(int from, int to) {
    for (int q = from; q <= to; ++q) {
      if (Result r = waitForScreen(question(q, 1)); !r) return r << " (question " << q << ")";
      tmux->sendKeys({"Enter"});
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(SurveyEsc, BeforeTheFirstAnswerLeavesAtOnceAfterItAsksAndNoKeepsTheAnswers) {
  startProgram(kDepth);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  ASSERT_TRUE(openSurvey());
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(mainScreen(1)));

  ASSERT_TRUE(openSurvey());
  ASSERT_TRUE(answerOnA(1, 4));
  ASSERT_TRUE(waitForScreen(question(5, 1)));
  tmux->sendKeys({"Down"});
  ASSERT_TRUE(waitForScreen(question(5, 2)));
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(leaveSurveyBox()));
  tmux->sendKeys({"Enter"});  // Нет
  ASSERT_TRUE(answerOnA(5, 19));
  ASSERT_TRUE(waitForScreen(question(20, 1)));
  tmux->sendKeys({"Down", "Enter"});
  ASSERT_TRUE(
      waitUntil([&](const TermScreen& s) { return notAChartInSymbols(s, depth_.depth, name); }));
  tmux->sendKeys({"x"});
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  // All on A but the last: the scores of the answers given before the Esc
  // and after it.
  tmux->sendKeys({"Right", "Right", "Right", "Right", "Right", "Enter"});
  ASSERT_TRUE(waitForScreen(saveDialog(name, {5, 4, 4, 3, 4})));
}

TEST_F(SurveyEsc, YesInTheBoxLeavesWithNoResultAsEscLeftBefore) {
  startProgram(kDepth);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  ASSERT_TRUE(openSurvey());
  ASSERT_TRUE(answerOnA(1, 5));
  ASSERT_TRUE(waitForScreen(question(6, 1)));
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(leaveSurveyBox()));
  tmux->sendKeys({"Left", "Enter"});  // Да
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  // No result to guard: Esc ends the program at once, and nothing was saved.
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForExit());
  EXPECT_TRUE(resultsFile().empty());
}

}  // namespace
