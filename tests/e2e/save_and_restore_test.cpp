// A result from the answer sheet saved with Запись, listed and restored by
// Чтение, and then never saved again; in a long list, a name found by typing
// its beginning.

#include <string>
#include <vector>

#include "support/main_menu_screens.h"
#include "survey_screens.h"
#include "survey_test.h"

namespace {

class SaveAndRestore : public SurveyTest {};

TEST_F(SaveAndRestore, SavedOnceListedRestoredAndNotSavedAgain) {
  std::string date;
  ASSERT_TRUE(makeResult("иванов иван", 1, date));

  // Question 1 on B, all else on A.
  tmux->sendKeys({"Right", "Right", "Right", "Right", "Right", "Enter"});
  ASSERT_TRUE(waitForScreen(saveDialog("Иванов Иван", {5, 5, 4, 2, 4})));
  ASSERT_TRUE(waitForOwnCapture());
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitForScreen(mainScreen(6)));
  const std::vector<uint8_t> saved = resultsFile();
  EXPECT_EQ(saved, expectedFile({{"Иванов Иван", 1, date, {5, 5, 4, 2, 4}}}));

  tmux->sendKeys({"Left", "Left", "Left", "Enter"});
  ASSERT_TRUE(waitForScreen(savedList({"Иванов Иван"})));
  ASSERT_TRUE(waitForOwnCapture());
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitForScreen(mainScreen(3)));

  tmux->sendKeys({"Right", "Right", "Right", "Enter"});
  ASSERT_TRUE(waitForScreen(noDataNotice(6)));
  tmux->sendKeys({"x"});
  ASSERT_TRUE(waitForScreen(mainScreen(6)));
  // Nothing unsaved: no guard stands in the way.
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(resultsFile(), saved);
}

TEST_F(SaveAndRestore, TypedLettersReachANameAmongThreeHundred) {
  std::vector<Record> records;
  std::vector<std::string> names;
  for (int i = 1; i <= 300; ++i) {
    std::string name = "Ученик " + std::to_string(i);
    if (i == 250) name = "Семёнов Пётр";
    if (i == 260) name = "Семенова Анна";
    names.push_back(name);
    records.push_back({name, 1, "01.09.24", {5, 5, 4, 2, 4}});
  }
  writeResultsFile(records);
  startProgram(kDepthSetups[0]);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  tmux->sendKeys({"Right", "Right", "Enter"});
  ASSERT_TRUE(waitForScreen(savedList(names)));

  // As typed, ё for е and a capital for a small letter: "С" brings the page
  // that starts with Семёнов Пётр, and the letters after it the bar, on the
  // same page, to Семенова Анна.
  tmux->sendText("СЕМЕНОВА");
  ASSERT_TRUE(waitForScreen(savedList(names, 249, 259)));
  tmux->sendKeys({"BSpace"});
  ASSERT_TRUE(waitForScreen(savedList(names, 249, 249)));
  tmux->sendKeys({"Up"});
  ASSERT_TRUE(waitForScreen(savedList(names, 248, 248))) << "the arrows move the bar as before";
}

}  // namespace
