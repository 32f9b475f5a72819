// Leaving the program from a shell gives the terminal back as it was.

#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e_test.h"
#include "support/main_menu_screens.h"

namespace {

constexpr DepthSetup kDepth = kDepthSetups[0];

struct ExitCase {
  const char* name;
  std::vector<std::string> keys;
};

const ExitCase kExitCases[] = {
    {"EscOnTheMenu", {"Escape"}},
    {"EnterOnExit", {"Left", "Enter"}},
};

// Terminal modes as a shell expects them, by tmux's names for them.
const char* const kShellModes =
    "alternate_on=#{alternate_on} cursor_flag=#{cursor_flag} wrap_flag=#{wrap_flag} "
    "keypad_cursor_flag=#{keypad_cursor_flag} keypad_flag=#{keypad_flag} "
    "insert_flag=#{insert_flag} mouse_any_flag=#{mouse_any_flag} pane_dead=#{pane_dead}";
const char* const kShellModesWanted =
    "alternate_on=0 cursor_flag=1 wrap_flag=1 keypad_cursor_flag=0 keypad_flag=0 "
    "insert_flag=0 mouse_any_flag=0 pane_dead=0";

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The row of the screen whose text, less trailing blanks, is `line`; 0 if none.
int rowOf(const TermScreen& screen, const std::string& line) {
  for (int row = 1; row <= 25; ++row)
    if (trimmed(screen.text(row)) == line) return row;
  return 0;
}

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.name;
}

class Exit : public E2eTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(Exit, RestoresTheShellsTerminal) {
  startShell(kDepth);
  ASSERT_TRUE(
      waitUntil([](const TermScreen& s) { return rowOf(s, trimmed(kPrompt)) ? "" : "no prompt"; }));
  const std::string marker = "marker-42";
  tmux->sendText("printf 'marker-%s\\n' 42; " + shellQuoted(programPath()));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  EXPECT_EQ(tmux->query("#{alternate_on} #{cursor_flag}"), "1 0") << "the menu hides the cursor";

  tmux->sendKeys(GetParam().keys);
  ASSERT_TRUE(waitUntil([&](const TermScreen& s) -> std::string {
    int markerRow = rowOf(s, marker);
    if (!markerRow) return "the line before the program is gone";
    // The prompt again, on the next row, with nothing spilled after it.
    if (rowOf(s, trimmed(kPrompt)) != markerRow + 1) return "no new prompt under the marker";
    return "";
  }));
  EXPECT_EQ(tmux->query(kShellModes), kShellModesWanted);
  int promptRow = rowOf(seen_, trimmed(kPrompt));
  EXPECT_EQ(tmux->query("#{cursor_x},#{cursor_y}"),
            std::to_string(std::string(kPrompt).size()) + "," + std::to_string(promptRow - 1));
  // The shell writes in the terminal's own colours again.
  for (int col = 1; col <= 80; ++col)
    ASSERT_EQ(seen_.at(col, promptRow).style, TermStyle{}) << "column " << col;
}

INSTANTIATE_TEST_SUITE_P(Ways, Exit, ::testing::ValuesIn(kExitCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ExitWithoutAlternateScreen : public E2eTest {};

TEST_F(ExitWithoutAlternateScreen, LeavesTheShellAClearScreenWithThePromptAtTheTop) {
  PaneSetup pane;
  pane.alternateScreen = false;
  startShell(kDepth, pane);
  ASSERT_TRUE(
      waitUntil([](const TermScreen& s) { return rowOf(s, trimmed(kPrompt)) ? "" : "no prompt"; }));
  tmux->sendText(shellQuoted(programPath()));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitUntil([](const TermScreen& s) -> std::string {
    if (trimmed(s.text(1)) != trimmed(kPrompt)) return "the prompt is not on the top row";
    for (int row = 2; row <= s.rows; ++row)
      if (!trimmed(s.text(row)).empty()) return "row " + std::to_string(row) + " is not clear";
    return "";
  }));
  EXPECT_EQ(tmux->query("#{cursor_x},#{cursor_y}"),
            std::to_string(std::string(kPrompt).size()) + ",0");
}

// Signals that end the program from outside give the shell its terminal
// back as leaving does.
class ExitBySignal : public E2eTest, public ::testing::WithParamInterface<int> {};

TEST_P(ExitBySignal, RestoresTheShellsTerminal) {
  startShell(kDepth);
  ASSERT_TRUE(
      waitUntil([](const TermScreen& s) { return rowOf(s, trimmed(kPrompt)) ? "" : "no prompt"; }));
  tmux->sendText(shellQuoted(programPath()));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  // The program is the shell's only child.
  const std::string shell = tmux->query("#{pane_pid}");
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  pid_t program = 0;
  ASSERT_TRUE(children >> program);
  kill(program, GetParam());
  ASSERT_TRUE(waitUntil(
      [](const TermScreen& s) { return rowOf(s, trimmed(kPrompt)) ? "" : "no prompt again"; }));
  EXPECT_EQ(tmux->query(kShellModes), kShellModesWanted);
}

INSTANTIATE_TEST_SUITE_P(Signals, ExitBySignal, ::testing::Values(SIGTERM, SIGUSR1, SIGALRM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// The program as the pane's own command: its process group is orphaned and
// a stop would be thrown away, so Ctrl+Z changes nothing and the next key
// works at once.
TEST_F(E2eTest, CtrlZAsThePanesOwnCommandKeepsTheProgramGoing) {
  startProgram(kDepth);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  tmux->sendKeys({"C-z"});
  tmux->sendKeys({"Right"});
  ASSERT_TRUE(waitForScreen(mainScreen(2)));
  EXPECT_EQ(tmux->query("#{alternate_on} #{pane_dead}"), "1 0");
}

}  // namespace
