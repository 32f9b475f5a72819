// The program as the Debian package unpacks it, in a terminal: a job to
// pdf: goes through the page printer's module from the package's library
// folder. Run by the package tests, which build the package first and say
// where it is (VECTORIUM_PACKAGE_DIR).

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "run_command.h"
#include "support/main_menu_screens.h"
#include "support/pdf_probe.h"
#include "survey_test.h"

namespace {

namespace fs = std::filesystem;

// The viewer's text window: columns 7..74 of rows 5..20, each row trimmed.
std::vector<std::string> viewerRows(const TermScreen& s) {
  std::vector<std::string> rows;
  for (int row = 5; row <= 20; ++row) {
    std::string line;
    for (int col = 7; col <= 74; ++col) appendUtf8(line, s.at(col, row).ch);
    line.erase(0, line.find_first_not_of(' '));
    line.erase(line.find_last_not_of(' ') + 1);
    rows.push_back(line);
  }
  return rows;
}

// The lines of the interpretation text's source, trimmed as the viewer's rows.
std::set<std::string> trimmedLines(const fs::path& utf8File) {
  std::ifstream in(utf8File);
  std::set<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    line.erase(0, line.find_first_not_of(" ~"));
    line.erase(line.find_last_not_of(" \r") + 1);
    lines.insert(line);
  }
  return lines;
}

constexpr const char* kOwnText = "Свой текст";

class PackagedProgram : public SurveyTest {
 protected:
  void SetUp() override {
    const char* packages = std::getenv("VECTORIUM_PACKAGE_DIR");
    if (!packages) GTEST_SKIP() << "run by the package tests, with VECTORIUM_PACKAGE_DIR";
    SurveyTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    fs::path deb;
    for (const auto& entry : fs::directory_iterator(packages))
      if (entry.path().extension() == ".deb") deb = entry.path();
    ASSERT_FALSE(deb.empty()) << "no package in " << packages;
    fs::path root = folder_ / "root";
    CommandResult r = runCommand({"/usr/bin/dpkg-deb", "-x", deb.string(), root.string()}, {});
    ASSERT_EQ(r.status, 0) << r.err;
    program_ = (root / "usr/bin/vectorium").string();
  }

  // A result, then Толкователь: the viewer shows the folder's own text
  // (ownText), or else lines of the installed one and nothing else.
  Result interpreterShows(bool ownText) {
    std::string date;
    if (Result r = makeResult("Иванов Иван", 1, date); !r) return r;
    tmux->sendKeys({"Right", "Enter"});
    const std::set<std::string> installed = trimmedLines(INTERPRETATION_SOURCE);
    return waitUntil([&](const TermScreen& s) -> std::string {
      if (s.at(5, 4).ch != U'┌' || s.at(75, 21).ch != U'┘') return "no viewer frame";
      std::vector<std::string> rows = viewerRows(s);
      if (ownText)
        return rows[0] == kOwnText || rows[1] == kOwnText ? "" : "not the folder's own text";
      int shown = 0;
      for (const std::string& row : rows) {
        if (row.empty()) continue;
        if (!installed.count(row)) return "a row not of the installed text: " + row;
        ++shown;
      }
      return shown > 3 ? "" : "the viewer shows no text";
    });
  }
};

TEST_F(PackagedProgram, APdfJobGoesThroughThePagePrintersModule) {
  if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
  programArgs_ = {"--printer", "pdf:" + (folder_ / "pdf").string()};
  ASSERT_TRUE(openPrintMenu(2));  // Печатать толкователь
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitForScreen(mainScreen(5)));
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder_ / "pdf")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].filename().string().starts_with("Иванов_Иван_")) << files[0];
  // The report's text part, set in the type the package depends on.
  EXPECT_NE(pdfText(files[0]).find("Иванов Иван"), std::string::npos);
  for (const PdfFont& font : pdfFonts(files[0])) EXPECT_TRUE(font.embedded) << font.name;
}

// Run from a folder without kvttolk.dat, the program reads the one the
// package installed; a file in the folder still wins.
TEST_F(PackagedProgram, TheInterpreterReadsTheInstalledTextWhereTheFolderHasNone) {
  ASSERT_FALSE(fs::exists(folder_ / "kvttolk.dat"));
  EXPECT_TRUE(interpreterShows(false));
}

TEST_F(PackagedProgram, TheInterpreterReadsTheFoldersOwnTextWhereThereIsOne) {
  // Five sections of one line each, so whichever scale leads shows it.
  std::string text;
  for (int scale = 0; scale < 5; ++scale)
    text += "~\r\n\x91\xA2\xAE\xA9 \xE2\xA5\xAA\xE1\xE2\r\n";  // Свой текст in CP866
  std::ofstream(folder_ / "kvttolk.dat", std::ios::binary) << text;
  EXPECT_TRUE(interpreterShows(true));
}

}  // namespace
