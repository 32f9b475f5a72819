// A terminal smaller than 80x25 at the start: asked once to grow, a notice
// of the size it has and needs while it stays small, and the main screen as
// soon as it is large enough.

#include <string>

#include "e2e_test.h"
#include "support/main_menu_screens.h"

namespace {

bool shows(const TermScreen& s, const std::string& text) {
  for (int row = 1; row <= s.rows; ++row)
    if (s.text(row).find(text) != std::string::npos) return true;
  return false;
}

class SmallTerminal : public E2eTest {};

TEST_F(SmallTerminal, IsAskedToGrowToldItsSizeAndGivenTheScreenOnceLargeEnough) {
  PaneSetup pane;
  pane.rows = 24;
  startProgramLogged(kDepthSetups[0], pane);
  ASSERT_TRUE(waitUntil([](const TermScreen& s) -> std::string {
    if (!shows(s, "Окно терминала 80x24, а нужно не меньше 80x25")) return "no notice in Russian";
    if (!shows(s, "The terminal is 80x24; the program needs at least 80x25"))
      return "no notice in English";
    return "";
  }));
  std::string log = outputLog();
  EXPECT_NE(log.find("\x1b[8;25;80t"), std::string::npos) << "no resize request";
  EXPECT_EQ(log.find("\x1b[8;"), log.rfind("\x1b[8;")) << "asked once";

  resizePane(80, 25);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  tmux->sendKeys({"Right"});
  ASSERT_TRUE(waitForScreen(mainScreen(2)));
}

}  // namespace
