// A result from the answer sheet saved with Запись, listed and restored by
// Чтение, and then never saved again.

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

}  // namespace
