// Leaving the program with a result not yet saved: the guard asks, and the
// program ends written or not as answered.

#include <string>
#include <vector>

#include "support/main_menu_screens.h"
#include "survey_screens.h"
#include "survey_test.h"

namespace {

struct GuardCase {
  const char* name;
  std::vector<std::string> keys;  // on the guard
  bool written;
};

const GuardCase kGuardCases[] = {
    {"WriteThenEnd", {"Right", "Enter"}, true},
    {"DropThenEnd", {"Enter"}, false},
};

void PrintTo(const GuardCase& c, std::ostream* os) {
  *os << c.name;
}

class UnsavedGuard : public SurveyTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(UnsavedGuard, AsksOnEscAndEndsAsAnswered) {
  std::string date;
  ASSERT_TRUE(makeResult("петрова анна", 2, date));
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(unsavedGuard()));
  ASSERT_TRUE(waitForOwnCapture());
  tmux->sendKeys(GetParam().keys);
  ASSERT_TRUE(waitForExit());
  if (GetParam().written)
    EXPECT_EQ(resultsFile(), expectedFile({{"Петрова Анна", 2, date, {5, 5, 4, 2, 4}}}));
  else
    EXPECT_FALSE(std::filesystem::exists(folder_ / "kvtfio.dat"));
}

// Esc in the box is no answer: the main menu comes back with the result still
// unsaved, Запись offers it and Да writes it.
TEST_F(SurveyTest, EscInTheGuardGoesBackToTheMenuWithTheResult) {
  std::string date;
  ASSERT_TRUE(makeResult("петрова анна", 2, date));
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(unsavedGuard()));
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  ASSERT_TRUE(saveFromMenu("Петрова Анна", {5, 5, 4, 2, 4}));
  EXPECT_EQ(resultsFile(), expectedFile({{"Петрова Анна", 2, date, {5, 5, 4, 2, 4}}}));
}

INSTANTIATE_TEST_SUITE_P(Answers, UnsavedGuard, ::testing::ValuesIn(kGuardCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
