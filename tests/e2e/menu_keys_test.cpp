// The main menu's keys on a real terminal.

#include <string>
#include <vector>

#include "e2e_test.h"
#include "support/main_menu_screens.h"

namespace {

constexpr DepthSetup kDepth = kDepthSetups[0];

struct Step {
  std::vector<std::string> keys;
  ModelScreen want;
};

struct KeysCase {
  const char* name;
  std::vector<Step> steps;
};

// One key after the notice gives the menu back, and the menu itself takes
// the next: nothing else is left waiting for a key.
std::vector<Step> noticeFrom(int item) {
  std::vector<std::string> moves(item - 1, "Right");
  return {{moves, mainScreen(item)},
          {{"Enter"}, noDataNotice(item)},
          {{"q"}, mainScreen(item)},
          {{"Right"}, mainScreen(item + 1)}};
}

const KeysCase kKeysCases[] = {
    {"RightWalksEveryItemAndWraps",
     {{{"Right"}, mainScreen(2)},
      {{"Right"}, mainScreen(3)},
      {{"Right"}, mainScreen(4)},
      {{"Right"}, mainScreen(5)},
      {{"Right"}, mainScreen(6)},
      {{"Right"}, mainScreen(7)},
      {{"Right"}, mainScreen(1)}}},
    {"LeftOnTheFirstWrapsToExit", {{{"Left"}, mainScreen(7)}, {{"Left"}, mainScreen(6)}}},
    {"F1RedrawsWithTheBarOnTheFirst",
     {{{"Right", "Right"}, mainScreen(3)}, {{"F1"}, mainScreen(1)}}},
    {"ChartWithoutResults", noticeFrom(4)},
    {"PrintingWithoutResults", noticeFrom(5)},
    {"SavingWithoutResults", noticeFrom(6)},
};

void PrintTo(const KeysCase& c, std::ostream* os) {
  *os << c.name;
}

class MainMenuKeys : public E2eTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(MainMenuKeys, ShowTheScreenTheyLeadTo) {
  startProgram(kDepth);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  const std::vector<Step>& steps = GetParam().steps;
  for (size_t i = 0; i < steps.size(); ++i) {
    tmux->sendKeys(steps[i].keys);
    ASSERT_TRUE(waitForScreen(steps[i].want)) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MainMenuKeys, ::testing::ValuesIn(kKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Input the menu has no use for, each kind sent in one burst. A Right after
// it must then be the only change on the screen.
struct IgnoredInput {
  const char* name;
  std::vector<std::string> keys;     // by tmux's key names
  std::vector<unsigned char> bytes;  // raw, after the keys
};

const IgnoredInput kIgnoredInputs[] = {
    {"LettersDigitsAndSpace", {"a", "Z", "я", "7", "Space"}, {}},
    // Ctrl+C is a key like any other, not an interrupt.
    {"ControlKeys", {"Tab", "C-a", "C-c", "C-d", "BSpace"}, {}},
    {"ExtendedKeysTheMenuDoesNotUse",
     {"Up", "Down", "Home", "End", "PPage", "NPage", "DC", "IC", "F2", "F5", "F12"},
     {}},
    // Stray continuation bytes, bytes no UTF-8 has, a cut-off sequence, and an
    // escape sequence no terminal key sends.
    {"BytesThatAreNoKey", {}, {0x80, 0xBF, 0xFF, 0xFE, 0xC3, 0x28, 0x1B, '[', '9', '9', 'z'}},
};

void PrintTo(const IgnoredInput& c, std::ostream* os) {
  *os << c.name;
}

class IgnoredKeys : public E2eTest, public ::testing::WithParamInterface<IgnoredInput> {};

TEST_P(IgnoredKeys, ChangeNothingOnTheScreen) {
  startProgram(kDepth);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  const TermScreen before = seen_;
  if (!GetParam().keys.empty()) tmux->sendKeys(GetParam().keys);
  if (!GetParam().bytes.empty()) tmux->sendBytes(GetParam().bytes);
  tmux->sendKeys({"Right"});
  ASSERT_TRUE(waitForScreen(mainScreen(2)));
  for (int row = 7; row <= 8; ++row) EXPECT_EQ(seen_.text(row), before.text(row)) << "row " << row;
  EXPECT_EQ(tmux->query("#{pane_dead}"), "0");
}

INSTANTIATE_TEST_SUITE_P(Inputs, IgnoredKeys, ::testing::ValuesIn(kIgnoredInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
