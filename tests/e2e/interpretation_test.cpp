// Толкователь on a real terminal: with no result the whole interpretation
// file shows from its first line, and Esc brings the main menu back; the
// file found where the folder has none, from the build folder and from an
// installed tree.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e_test.h"
#include "model/results_file_format.h"
#include "platform/text/utf8.h"
#include "run_command.h"
#include "support/main_menu_screens.h"
#include "support/pdf_probe.h"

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

class Interpreter : public E2eTest {
 protected:
  // Толкователь with no result in hand: the whole text shows from its first
  // line, and Esc brings the menu back.
  void showsWholeFile(const std::vector<std::u32string>& want) {
    startProgram(kDepth);
    ASSERT_TRUE(waitForScreen(mainScreen(1)));
    tmux->sendKeys({"Right", "Enter"});
    ASSERT_TRUE(waitUntil([&](const TermScreen& s) -> std::string {
      if (s.at(5, 4).ch != U'┌' || s.at(75, 21).ch != U'┘') return "no viewer frame";
      for (size_t r = 0; r < want.size(); ++r) {
        std::u32string w = want[r];
        while (!w.empty() && w.back() == U' ') w.pop_back();
        if (windowRow(s, kWinTop + static_cast<int>(r)) != w)
          return "window row " + std::to_string(r + 1) + " differs";
      }
      return "";
    }));
    tmux->sendKeys({"Escape"});
    ASSERT_TRUE(waitForScreen(mainScreen(2)));
  }
};

TEST_F(Interpreter, WholeFileWithoutResultThenEscBackToTheMenu) {
  std::filesystem::copy_file(INTERPRETATION_FILE, folder_ / "kvttolk.dat");
  const std::vector<std::u32string> want = firstLines(kRows);
  ASSERT_EQ(want.size(), static_cast<size_t>(kRows));
  showsWholeFile(want);
}

// The program run from the build folder, as the README's examples run it,
// in a folder without kvttolk.dat: the source tree's text.
TEST_F(Interpreter, FromTheBuildFolderTheSourceTreesTextShowsWhereTheFolderHasNone) {
  ASSERT_FALSE(std::filesystem::exists(folder_ / "kvttolk.dat"));
  showsWholeFile(firstLines(kRows));
}

// A tree staged as make install DESTDIR=... stages it: its program and its
// report, run from a folder that has no kvttolk.dat, read the text installed
// with them (made their own here, so no other copy can pass for it).
TEST_F(Interpreter, AStagedInstallReadsTheTextInstalledWithIt) {
  const std::filesystem::path stage = folder_ / "stage";
  CommandResult installed =
      runCommand({CMAKE_PROGRAM, "--install", BUILD_FOLDER, "--prefix", "/usr"},
                 {"DESTDIR=" + stage.string()});
  ASSERT_EQ(installed.status, 0) << installed.err;
  const std::filesystem::path bin = stage / "usr/bin";
  // "~Свой текст" and four more sections of one line, CP866.
  std::string own;
  for (int scale = 0; scale < 5; ++scale) own += "~\x91\xA2\xAE\xA9 \xE2\xA5\xAA\xE1\xE2\r\n";
  std::ofstream(stage / "usr/share/vectorium/kvttolk.dat", std::ios::binary) << own;

  program_ = (bin / "vectorium").string();
  showsWholeFile({U"Свой текст", U" Свой текст"});

  if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
  std::vector<uint8_t> results = resultsFileHeader();
  appendRecord(results, ResultRecord{"\x9F\xAD", 1, 5, 6, 95, {8, 4, 4, 2, 2}});  // Ян
  appendRecordCount(results, 1);
  std::ofstream(folder_ / "kvtfio.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(results.data()),
             static_cast<std::streamsize>(results.size()));
  const std::string pdf = (folder_ / "report.pdf").string();
  CommandResult report = runCommand({(bin / "vectorium-results").string(), "--file",
                                     (folder_ / "kvtfio.dat").string(), "report", pdf},
                                    {});
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err, "") << "the installed text was not found";
  EXPECT_NE(pdfText(pdf).find("Свой текст"), std::string::npos) << pdfText(pdf);
}

}  // namespace
