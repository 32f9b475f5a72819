// The report page of a result, read back with the user's tools: its text
// (the person, the date, every score, the interpretation of each leading
// scale), its fonts, and its chart, drawn as vectors in the screen's colours
// with bars in proportion to the scores.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "model/questionnaire.h"
#include "model/test_record.h"
#include "platform/graphics/vga_palette.h"
#include "platform/page_printer/report_document.h"
#include "platform/text/cp866.h"
#include "print/result_report.h"
#include "results/interpretation_text.h"
#include "support/pdf_probe.h"
#include "support/shipped_interpretation.h"
#include "support/temp_dir.h"

namespace {

using std::string;
using Scores = std::array<uint8_t, kScaleCount>;

TestRecord knownResult(Scores scores) {
  TestRecord test{};
  test.status = ResultStatus::Loaded;
  test.personName = "Семёнова Анна"_cp866;
  test.sex = 2;
  test.testDate = {95, 5, 6};  // stored as the year's last two digits
  test.scores = scores;
  return test;
}

uint32_t rgbOf(int vga) {
  const Rgb& c = kVgaPalette[vga];
  return c.r << 16 | c.g << 8 | c.b;
}

// The dot leaders of the table's rows taken out: "Природа . . . 3" as "Природа 3".
string withoutLeaders(const string& text) {
  return std::regex_replace(text, std::regex(R"(( \.)+ )"), " ");
}

class ReportPage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
  }

  // The report of scores made a PDF file; its path.
  string print(Scores scores, ReportPart part = ReportPart::Whole) {
    PrintedReport report = resultReport(knownResult(scores), shippedInterpretation(), part);
    string pdf, error;
    EXPECT_TRUE(writeReportPdf(report, Paper::A4, "Vectorium: Семёнова Анна", pdf, error)) << error;
    writeFile("report.pdf", pdf);
    return "report.pdf";
  }

  // The first words of a scale's interpretation in the shipped file, as the
  // report sets them in a paragraph.
  static string firstWords(int scale, size_t count) {
    ReportSection section =
        reportSection(scale, interpretationSectionLines(shippedInterpretation(), scale));
    string words;
    std::istringstream in(section.paragraphs.at(0));
    for (string w; count-- > 0 && in >> w;) words += (words.empty() ? "" : " ") + w;
    return words;
  }

  TempDir dir;
};

TEST_F(ReportPage, HoldsThePersonTheDateEveryScoreAndTheLeadingScalesText) {
  string pdf = print({3, 5, 8, 2, 0});
  string text = singleSpaced(pdfText(pdf));
  EXPECT_NE(text.find("Семёнова Анна"), string::npos) << text;
  EXPECT_NE(text.find("05.06.1995"), string::npos) << text;
  EXPECT_NE(text.find("женский"), string::npos) << text;
  EXPECT_NE(text.find("Ведущая шкала: Человек (8 из 8)"), string::npos) << text;
  // The table's rows, each a line from the name over its dot leaders to the score.
  string rows = withoutLeaders(text);
  const int scores[] = {3, 5, 8, 2, 0};
  for (int s = 0; s < kScaleCount; ++s) {
    string row = cp866ToUtf8(scaleNames[s]) + " " + std::to_string(scores[s]);
    EXPECT_NE(rows.find(row), string::npos) << row << " in " << rows;
  }
  EXPECT_NE(rows.find("Человек 8 ◀ ведущая"), string::npos) << rows;
  EXPECT_NE(text.find("ЧЕЛОВЕК - ЧЕЛОВЕК"), string::npos) << text;
  EXPECT_NE(text.find(firstWords(kPeople, 6)), string::npos) << firstWords(kPeople, 6);
  EXPECT_EQ(text.find(firstWords(kNature, 6)), string::npos) << "only the leading scale's text";
  EXPECT_NE(text.find("Замечания консультанта"), string::npos);
  EXPECT_NE(text.find("Страница 1"), string::npos);
  EXPECT_EQ(pdfPageCount(pdf), 1);
  EXPECT_EQ(pdfTitle(pdf), "Vectorium: Семёнова Анна");
  EXPECT_EQ(pdfAuthor(pdf), "Векториум опросник");
}

TEST_F(ReportPage, EmbedsItsFontsAsSubsetsAndDrawsTheChartWithoutAnImage) {
  string pdf = print({3, 5, 8, 2, 0});
  std::vector<PdfFont> fonts = pdfFonts(pdf);
  ASSERT_FALSE(fonts.empty());
  for (const PdfFont& f : fonts) {
    EXPECT_TRUE(f.embedded) << f.name;
    EXPECT_TRUE(f.subset) << f.name;
    EXPECT_EQ(f.type.find("Type 3"), string::npos) << f.name << ": " << f.type;
  }
  EXPECT_TRUE(pdfImages(pdf).empty());
}

TEST_F(ReportPage, ATieSetsTheSectionOfEveryTiedScaleInScaleOrder) {
  string pdf = print({2, 6, 1, 6, 4});
  string text = singleSpaced(pdfText(pdf));
  size_t technology = text.find("ЧЕЛОВЕК - ТЕХНИКА");
  size_t signs = text.find("ЧЕЛОВЕК - ЗНАКОВАЯ СИСТЕМА");
  ASSERT_NE(technology, string::npos) << text;
  ASSERT_NE(signs, string::npos) << text;
  EXPECT_LT(technology, signs);
  EXPECT_LT(text.find(firstWords(kTechnology, 5)), text.find(firstWords(kSignSystems, 5)));
  EXPECT_NE(text.find("Ведущие шкалы: Техника, Знаковая система (6 из 8)"), string::npos) << text;
  string rows = withoutLeaders(text);
  EXPECT_NE(rows.find("Техника 6 ◀ ведущая"), string::npos) << rows;
  EXPECT_NE(rows.find("Знаковая система 6 ◀ ведущая"), string::npos) << rows;
}

TEST_F(ReportPage, EveryScaleTiedStillEndsWithTheRemarksAndNumbersItsPages) {
  string pdf = print({4, 4, 4, 4, 4});
  string text = singleSpaced(pdfText(pdf));
  for (const char* heading : {"ЧЕЛОВЕК - ПРИРОДА", "ЧЕЛОВЕК - ТЕХНИКА", "ЧЕЛОВЕК - ЧЕЛОВЕК",
                              "ЧЕЛОВЕК - ЗНАКОВАЯ СИСТЕМА", "ЧЕЛОВЕК - ХУДОЖЕСТВЕННЫЙ ОБРАЗ"})
    EXPECT_NE(text.find(heading), string::npos) << heading;
  int pages = pdfPageCount(pdf);
  EXPECT_GT(pages, 1);
  EXPECT_NE(text.find("Страница " + std::to_string(pages)), string::npos);
  EXPECT_GT(text.rfind("Замечания консультанта"), text.find("ЧЕЛОВЕК - ХУДОЖЕСТВЕННЫЙ ОБРАЗ"));
}

TEST_F(ReportPage, ThePartsHoldTheChartOrTheText) {
  string chart = singleSpaced(pdfText(print({3, 5, 8, 2, 0}, ReportPart::Chart)));
  EXPECT_NE(chart.find("График направленности личности"), string::npos);
  EXPECT_EQ(chart.find("ЧЕЛОВЕК - ЧЕЛОВЕК"), string::npos);
  string text = singleSpaced(pdfText(print({3, 5, 8, 2, 0}, ReportPart::Text)));
  EXPECT_EQ(text.find("График направленности личности"), string::npos);
  EXPECT_NE(text.find("ЧЕЛОВЕК - ЧЕЛОВЕК"), string::npos);
  EXPECT_NE(text.find("Ведущая шкала: Человек"), string::npos);
}

// The columns as pdftoppm draws them: for each run of columns in one of the
// bar colours, left to right, its colour and its height in pixels.
struct DrawnBar {
  uint32_t colour;
  int left, top, bottom;
};

std::vector<DrawnBar> drawnBars(const PdfColourPage& page) {
  const uint32_t colours[] = {rgbOf(12), rgbOf(1), rgbOf(7)};  // light red, blue, light grey
  std::vector<DrawnBar> bars;
  for (int x = 0; x < page.width; ++x)
    for (uint32_t colour : colours) {
      int top = -1, bottom = -1;
      for (int y = 0; y < page.height; ++y)
        if (page.at(x, y) == colour) {
          if (top < 0) top = y;
          bottom = y;
        }
      if (top < 0) continue;
      if (!bars.empty() && bars.back().colour == colour && x - bars.back().left < 80) {
        bars.back().top = std::min(bars.back().top, top);
        bars.back().bottom = std::max(bars.back().bottom, bottom);
      } else {
        bars.push_back({colour, x, top, bottom});
      }
    }
  return bars;
}

TEST_F(ReportPage, TheChartsBarsHaveTheScreensColoursAndHeightsInProportion) {
  const Scores scores = {2, 3, 7, 4, 1};
  PdfColourPage page = pdfColourPage(print(scores), 1, 300);
  ASSERT_GT(page.width, 0);
  std::vector<DrawnBar> bars = drawnBars(page);
  ASSERT_EQ(bars.size(), 5u);
  // The highest light red, the lowest blue, the rest light grey, as on screen.
  const uint32_t want[] = {rgbOf(7), rgbOf(7), rgbOf(12), rgbOf(7), rgbOf(1)};
  const double perPoint = (bars[2].bottom - bars[2].top + 1) / 7.0;
  for (int s = 0; s < kScaleCount; ++s) {
    EXPECT_EQ(bars[s].colour, want[s]) << "scale " << s;
    // Within an eighth of a point: a pattern's blank rows at a bar's ends.
    EXPECT_NEAR(bars[s].bottom - bars[s].top + 1, perPoint * scores[s], perPoint / 8)
        << "scale " << s;
    EXPECT_NEAR(bars[s].bottom, bars[2].bottom, 3) << "one base line";
  }
}

}  // namespace
