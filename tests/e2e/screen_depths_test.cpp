// The main menu's screens on a real terminal at every colour depth: each
// frame as the terminal shows it must be what the program drew (its own
// capture of the moment) and what the screen must look like.

#include <string>
#include <vector>

#include "e2e_test.h"
#include "support/main_menu_screens.h"

namespace {

class ScreenAtDepth : public E2eTest, public ::testing::WithParamInterface<DepthSetup> {};

TEST_P(ScreenAtDepth, EveryFrameOfAMenuWalkIsDrawnExactly) {
  struct Step {
    std::vector<std::string> keys;
    ModelScreen want;
  };
  // Moves redraw two items, the notice draws over the screen, a key after it
  // redraws everything: each way the frame writer sends cells.
  const Step steps[] = {
      {{}, mainScreen(1)},
      {{"Right"}, mainScreen(2)},
      {{"Right", "Right"}, mainScreen(4)},
      {{"Enter"}, noDataNotice(4)},
      {{"x"}, mainScreen(4)},
      {{"Left", "Left", "Left", "Left"}, mainScreen(7)},
  };
  startProgram(GetParam());
  for (size_t i = 0; i < std::size(steps); ++i) {
    if (!steps[i].keys.empty()) tmux->sendKeys(steps[i].keys);
    ASSERT_TRUE(waitForScreen(steps[i].want)) << "step " << i;
    ASSERT_TRUE(waitForOwnCapture()) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenAtDepth, ::testing::ValuesIn(kDepthSetups),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
