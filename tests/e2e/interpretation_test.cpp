// Толкователь on a real terminal: with no result the whole interpretation
// file shows from its first line, and Esc brings the main menu back.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_test.h"
#include "platform/text/utf8.h"
#include "support/main_menu_screens.h"

namespace {

constexpr DepthSetup kDepth = kDepthSetups[0];
// The viewer's text window: columns 7..74 of rows 5..20.
constexpr int kWinLeft = 7, kWinRight = 74, kWinTop = 5, kRows = 16;

// The first lines of the whole-file text, from the file's UTF-8 source: the
// opening mark is not shown, every later one shows as a space.
std::vector<std::u32string> firstLines(int count) {
  std::ifstream in(INTERPRETATION_SOURCE);
  std::vector<std::u32string> lines;
  std::string line;
  while (static_cast<int>(lines.size()) < count && std::getline(in, line)) {
    if (!line.empty() && line[0] == '~')
      line = lines.empty() ? line.substr(1) : " " + line.substr(1);
    lines.push_back(utf8ToU32(line));
  }
  return lines;
}

std::u32string windowRow(const TermScreen& s, int row) {
  std::u32string out;
  for (int col = kWinLeft; col <= kWinRight; ++col) out += s.at(col, row).ch;
  while (!out.empty() && out.back() == U' ') out.pop_back();
  return out;
}

class Interpreter : public E2eTest {};

TEST_F(Interpreter, WholeFileWithoutResultThenEscBackToTheMenu) {
  std::filesystem::copy_file(INTERPRETATION_FILE, folder_ / "kvttolk.dat");
  const std::vector<std::u32string> want = firstLines(kRows);
  ASSERT_EQ(want.size(), static_cast<size_t>(kRows));

  startProgram(kDepth);
  ASSERT_TRUE(waitForScreen(mainScreen(1)));
  tmux->sendKeys({"Right", "Enter"});
  ASSERT_TRUE(waitUntil([&](const TermScreen& s) -> std::string {
    if (s.at(5, 4).ch != U'┌' || s.at(75, 21).ch != U'┘') return "no viewer frame";
    for (int r = 0; r < kRows; ++r) {
      std::u32string w = want[r];
      while (!w.empty() && w.back() == U' ') w.pop_back();
      if (windowRow(s, kWinTop + r) != w) return "window row " + std::to_string(r + 1) + " differs";
    }
    return "";
  }));

  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(mainScreen(2)));
}

}  // namespace
