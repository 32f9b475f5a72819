// A result as its report holds it: the interpretation cut as the screen's
// Толкователь cuts it, every leading scale's section in scale order, each
// section's heading and paragraphs, the date with its century.

#include "print/result_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/test_record.h"
#include "platform/text/cp866.h"
#include "results/interpretation_text.h"
#include "support/pc_test.h"
#include "support/shipped_interpretation.h"

namespace {

class ResultReport : public PcTest {};

TEST_F(ResultReport, EachScalesSectionIsCutAsTheViewerCutsTheLeadingOne) {
  const std::vector<char> file = shippedInterpretation();
  for (int s = 0; s < kScaleCount; ++s) {
    CurrentTest.status = ResultStatus::Loaded;
    CurrentTest.scores = {1, 1, 1, 1, 1};
    CurrentTest.scores[s] = 7;
    int16_t count = takeInterpretation(file);
    std::vector<std::string> viewer(Interpretation.lineTable.begin(),
                                    Interpretation.lineTable.begin() + count);
    EXPECT_EQ(interpretationSectionLines(file, s), viewer) << "scale " << s;
    releaseInterpretation();
  }
}

TEST_F(ResultReport, ATieHoldsEveryTiedSectionInScaleOrderAndTheRestOfTheResult) {
  TestRecord test{};
  test.personName = "Ян"_cp866;
  test.sex = 1;
  test.testDate = {68, 1, 9};  // 2068: the last year read in this century
  test.scores = {2, 6, 1, 6, 4};
  PrintedReport report = resultReport(test, shippedInterpretation(), ReportPart::Text);
  EXPECT_EQ(report.personName, "Ян");
  EXPECT_EQ(report.testDate, "01.09.2068");
  EXPECT_EQ(report.sex, "мужской");
  EXPECT_EQ(report.part, ReportPart::Text);
  ASSERT_EQ(report.sections.size(), 2u);
  EXPECT_EQ(report.sections[0].scale, 1);
  EXPECT_EQ(report.sections[1].scale, 3);
  EXPECT_EQ(report.sections[0].heading,
            (std::vector<std::string>{"ЧЕЛОВЕК - ТЕХНИКА", "(шкала \"Техника\")"}));
  for (int s = 0; s < kScaleCount; ++s) EXPECT_EQ(report.scales[s].leading, s == 1 || s == 3) << s;
  // The chart is the screen's: one block a point, the tied columns light red.
  EXPECT_EQ(report.chart.columns[1].blocks.size(), 6u);
  EXPECT_EQ(report.chart.columns[1].fillColour, 12);
  EXPECT_EQ(report.chart.columns[3].fillColour, 12);
  EXPECT_EQ(report.chart.columns[2].fillColour, 1);
  // Without an interpretation file, no sections and the rest as it is.
  EXPECT_TRUE(resultReport(test, std::nullopt, ReportPart::Whole).sections.empty());
}

TEST(ReportSection, CentredLinesAreTheHeadingIndentedOnesStartParagraphs) {
  struct Case {
    std::vector<std::string> lines;  // UTF-8 here, CP866 in the file
    std::vector<std::string> heading, paragraphs;
  };
  const Case cases[] = {
      {{"", "          ЗАГОЛОВОК", "          (подзаголовок)", "", "   Первый абзац",
        "продолжается.", "   Второй."},
       {"ЗАГОЛОВОК", "(подзаголовок)"},
       {"Первый абзац продолжается.", "Второй."}},
      // No centred line: the scale names the section.
      {{"Ч0 человек", "Ч1"}, {"Шкала «Человек»"}, {"Ч0 человек Ч1"}},
      // A blank line ends a paragraph too.
      {{"   Раз", "", "два"}, {"Шкала «Человек»"}, {"Раз", "два"}},
      {{}, {"Шкала «Человек»"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> cp866;
    for (const std::string& line : c.lines) cp866.push_back(utf8ToCp866Lossy(line));
    ReportSection section = reportSection(2, cp866);
    EXPECT_EQ(section.heading, c.heading);
    EXPECT_EQ(section.paragraphs, c.paragraphs);
  }
}

}  // namespace
