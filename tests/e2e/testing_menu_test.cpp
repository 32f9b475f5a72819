// Тестирование's list on a real terminal: drawn cell by cell at every colour
// depth, as the program drew it, and Esc or F1 give the main screen back.

#include <string>
#include <vector>

#include "e2e_test.h"
#include "support/main_menu_screens.h"
#include "survey_screens.h"

namespace {

class TestingMenuAtDepth : public E2eTest, public ::testing::WithParamInterface<DepthSetup> {};

TEST_P(TestingMenuAtDepth, OpensUnderItsItemAndMovesItsBar) {
  struct Step {
    std::vector<std::string> keys;
    ModelScreen want;
  };
  const Step steps[] = {
      {{"Enter"}, testingMenu(1)},
      {{"Down"}, testingMenu(2)},
      {{"Up"}, testingMenu(1)},
  };
  startProgram(GetParam());
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  for (size_t i = 0; i < std::size(steps); ++i) {
    tmux->sendKeys(steps[i].keys);
    ASSERT_TRUE(waitForScreen(steps[i].want)) << "step " << i;
    ASSERT_TRUE(waitForOwnCapture()) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, TestingMenuAtDepth, ::testing::ValuesIn(kDepthSetups),
                         [](const auto& info) { return std::string(info.param.name); });

class TestingMenuLeft : public E2eTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TestingMenuLeft, GivesTheMainScreenBackOnItsItem) {
  startProgram(kDepthSetups[0]);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  tmux->sendKeys({"Enter", "Down"});
  ASSERT_TRUE(waitForScreen(testingMenu(2)));
  tmux->sendKeys({GetParam()});
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  ASSERT_TRUE(waitForOwnCapture());
  // The menu itself is back, not a picture of it.
  tmux->sendKeys({"Right"});
  ASSERT_TRUE(waitForScreen(mainScreen(2)));
}

INSTANTIATE_TEST_SUITE_P(Keys, TestingMenuLeft, ::testing::Values("Escape", "F1"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
