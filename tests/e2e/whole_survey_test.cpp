// Тестирование → Опрос on a real terminal: the personal data, the 20
// questions one by one, the chart at once after the last, and scores that
// are saved as they are and equal those of the same answers on the sheet.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "graphics_pane.h"
#include "support/main_menu_screens.h"
#include "survey_screens.h"
#include "survey_test.h"

namespace {

struct AnswersCase {
  const char* name;
  const char* answers;  // 'A' or 'B' for questions 1-20
  std::array<int, 5> scores;
};

const AnswersCase kAnswersCases[] = {
    {"AlternatingFromA", "ABABABABABABABABABAB", {2, 2, 4, 6, 6}},
    // B on the last question alone: the 20th answer is counted too.
    {"OnlyTheLastOnB", "AAAAAAAAAAAAAAAAAAAB", {5, 4, 4, 3, 4}},
};

// The count of questions left under "Вам осталось ответить", written out.
const std::map<int, std::string> kRemainingLines = {
    {1, "на 20 вопросов"}, {16, "на  5 вопросов"}, {17, "на  4 вопроса "}, {20, "на  1 вопрос  "}};

void PrintTo(const AnswersCase& c, std::ostream* os) {
  *os << c.name;
}

class WholeSurvey : public SurveyTest, public ::testing::WithParamInterface<AnswersCase> {
 protected:
  const std::string name = "Петрова Анна";

  // Запись's dialog must offer these scores; Да saves them.
  Result saveOffered(const std::array<int, 5>& scores) {
    tmux->sendKeys({"Right", "Right", "Right", "Right", "Right", "Enter"});
    if (Result r = waitForScreen(saveDialog(name, scores)); !r) return r;
    tmux->sendKeys({"Enter"});
    return waitForScreen(mainScreen(6));
  }

  Record record(const std::string& date) const {
    const std::array<int, 5>& s = GetParam().scores;
    return {name, 2, date, std::vector<uint8_t>(s.begin(), s.end())};
  }
};

TEST_P(WholeSurvey, ScoresTheAnswersAsTheSheetDoes) {
  const AnswersCase& c = GetParam();
  std::string surveyDate;
  ASSERT_TRUE(openPersonalData(surveyDate, Entry::Survey));
  ASSERT_TRUE(acceptDate(surveyDate));
  ASSERT_TRUE(enterName(surveyDate, name, name));
  ASSERT_TRUE(chooseSex(2, question(1, 1)));
  for (int q = 1; q <= 20; ++q) {
    // Each question starts on its first statement, whatever the last answer.
    ASSERT_TRUE(waitForScreen(question(q, 1))) << "question " << q;
    if (auto line = kRemainingLines.find(q); line != kRemainingLines.end()) {
      EXPECT_EQ(seen_.text(7, 16, 14), line->second) << "question " << q;
    }
    if (c.answers[q - 1] == 'B') {
      tmux->sendKeys({"Down"});
      ASSERT_TRUE(waitForScreen(question(q, 2))) << "question " << q;
    }
    tmux->sendKeys({"Enter"});
  }
  ASSERT_TRUE(
      waitUntil([&](const TermScreen& s) { return notAChartInSymbols(s, depth_.depth, name); }));
  tmux->sendKeys({"x"});
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  ASSERT_TRUE(saveOffered(c.scores));
  EXPECT_EQ(resultsFile(), expectedFile({record(surveyDate)}));

  std::string sheetDate;
  tmux->sendKeys({"Left", "Left", "Left", "Left", "Left"});
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  ASSERT_TRUE(openFromMenu(sheetDate, Entry::Sheet));
  ASSERT_TRUE(acceptDate(sheetDate));
  ASSERT_TRUE(enterName(sheetDate, name, name));
  ASSERT_TRUE(chooseSex(2));
  ASSERT_TRUE(fillAnswerSheet(c.answers));
  ASSERT_TRUE(saveOffered(c.scores));
  EXPECT_EQ(resultsFile(), expectedFile({record(surveyDate), record(sheetDate)}));
}

INSTANTIATE_TEST_SUITE_P(Answers, WholeSurvey, ::testing::ValuesIn(kAnswersCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
