// Печать on a real terminal with the default printer, lpt1.prn in the
// program's folder: the menu of what to print, the interpretation of the
// leading scale as text, the chart as a raster, the hint line naming the
// file, the main screen back after each.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart_picture.h"
#include "graphics_pane.h"
#include "print_screens.h"
#include "printer_jobs.h"
#include "support/main_menu_screens.h"
#include "survey_test.h"

namespace {

// The lines of the interpretation source's section `index` (0 the first),
// the section mark that opens it left out.
std::vector<std::string> sectionLines(int index) {
  std::ifstream in(INTERPRETATION_SOURCE);
  std::vector<std::string> lines;
  int section = -1;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '~') {
      if (++section > index) break;
      line = line.substr(1);
    }
    if (section == index) lines.push_back(line);
  }
  return lines;
}

class Printing : public SurveyTest {
 protected:
  std::vector<uint8_t> printed() const {
    std::ifstream in(folder_ / "lpt1.prn", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(Printing, TheInterpretationThenTheChartIntoTheFile) {
  // Природа leads, first of two with 5.
  ASSERT_TRUE(openPrintMenu());
  ASSERT_TRUE(waitForOwnCapture());
  tmux->sendKeys({"Down"});
  ASSERT_TRUE(waitForScreen(printMenu(2)));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitUntil([](const TermScreen& seen) -> std::string {
    return seen.text(24).find("Напечатано: lpt1.prn") == std::string::npos
               ? "no hint naming the file"
               : "";
  }));
  ASSERT_TRUE(waitForScreen(mainScreen(5)));
  ASSERT_TRUE(waitForOwnCapture());

  // The job is on disk before the menu waits for a key.
  const std::vector<uint8_t> text = printed();
  const std::vector<std::string> lines = sectionLines(0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 0);
  EXPECT_EQ(firstDifference(text, interpretationJob("Иванов Иван", lines)), "");

  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitForScreen(printMenu(1)));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitUntil(
      [&](const TermScreen& s) { return notAChartInSymbols(s, depth_.depth, "Иванов Иван"); }));
  tmux->sendKeys({"x"});
  ASSERT_TRUE(waitForScreen(mainScreen(5)));
  ASSERT_TRUE(waitForOwnCapture());

  const std::vector<uint8_t> both = printed();
  ASSERT_GE(both.size(), text.size());
  EXPECT_TRUE(std::equal(text.begin(), text.end(), both.begin())) << "the first job changed";
  const std::vector<uint8_t> chart(both.begin() + static_cast<ptrdiff_t>(text.size()), both.end());
  EXPECT_EQ(firstDifference(chart, chartJob(chartFor("Иванов Иван", {5, 5, 4, 2, 4}))), "");
}

}  // namespace
