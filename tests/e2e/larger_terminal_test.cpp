// A terminal larger than 80x25: the text screen in its middle, on black,
// frame after frame, and back in the corner once the terminal is 80x25.

#include <string>

#include "e2e_test.h"
#include "support/main_menu_screens.h"

namespace {

// The first cell around the screen that is not a black blank, or empty.
std::string marginNotBlack(const TermScreen& seen, Depth depth, int left, int top) {
  const TermColour black = expectedStyle(0x00, depth).bg;
  for (int row = 1; row <= seen.rows; ++row)
    for (int col = 1; col <= seen.cols; ++col) {
      bool inside = col > left && col <= left + 80 && row > top && row <= top + 25;
      const TermCell& cell = seen.at(col, row);
      if (!inside && (cell.ch != U' ' || !(cell.style.bg == black)))
        return "(" + std::to_string(col) + "," + std::to_string(row) + ") shows " +
               cell.style.describe();
    }
  return "";
}

class LargerTerminal : public E2eTest, public testing::WithParamInterface<DepthSetup> {};

TEST_P(LargerTerminal, ShowsTheScreenInTheMiddleOnBlack) {
  PaneSetup pane;
  pane.cols = 120;
  pane.rows = 40;
  startProgram(GetParam(), pane);
  // 20 columns and 7 rows before the screen: the menu bar on row 8 from
  // column 21, the frame's corners at (21,9) and (100,32).
  ASSERT_EQ(screenLeft(), 20);
  ASSERT_EQ(screenTop(), 7);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  EXPECT_EQ(seen_.text(21, 8, 16), "  Тестирование  ");
  EXPECT_EQ(seen_.text(21, 9, 1), "╔");
  EXPECT_EQ(seen_.text(100, 32, 1), "╝");
  // Where the margins are written (no erase in colour), they read back black.
  if (std::string(GetParam().terminal) == "tmux-256color") {
    EXPECT_EQ(marginNotBlack(seen_, depth_.depth, 20, 7), "");
  }
  tmux->sendKeys({"Right"});
  ASSERT_TRUE(waitForScreen(mainScreen(2)));
  resizePane(80, 25);
  ASSERT_TRUE(waitForScreen(mainScreen(2)));
}

// Without erases in colour (tmux's own) and with them (xterm's).
INSTANTIATE_TEST_SUITE_P(Terminals, LargerTerminal,
                         testing::Values(kDepthSetups[0], kDepthSetups[2]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
