// The report page of a result, read back with the user's tools: its text
// (the person, the date, every score, the interpretation of each leading
// scale), its fonts, and its chart, drawn as vectors in the screen's colours
// with bars in proportion to the scores.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "model/questionnaire.h"
#include "model/test_record.h"
#include "platform/graphics/vga_palette.h"
#include "platform/page_printer/report_document.h"
#include "platform/page_printer/report_flow.h"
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
    return print(resultReport(knownResult(scores), shippedInterpretation(), part));
  }
  string print(const PrintedReport& report) {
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
  EXPECT_NE(text.find("ЧЕЛОВЕК — ЧЕЛОВЕК"), string::npos) << text;
  EXPECT_NE(text.find(firstWords(kPeople, 6)), string::npos) << firstWords(kPeople, 6);
  EXPECT_EQ(text.find(firstWords(kNature, 6)), string::npos) << "only the leading scale's text";
  EXPECT_NE(text.find("Замечания консультанта"), string::npos);
  EXPECT_NE(text.find("Страница 1 из 1"), string::npos);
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
  size_t technology = text.find("ЧЕЛОВЕК — ТЕХНИКА");
  size_t signs = text.find("ЧЕЛОВЕК — ЗНАКОВАЯ СИСТЕМА");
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
  for (const char* heading : {"ЧЕЛОВЕК — ПРИРОДА", "ЧЕЛОВЕК — ТЕХНИКА", "ЧЕЛОВЕК — ЧЕЛОВЕК",
                              "ЧЕЛОВЕК — ЗНАКОВАЯ СИСТЕМА", "ЧЕЛОВЕК — ХУДОЖЕСТВЕННЫЙ ОБРАЗ"})
    EXPECT_NE(text.find(heading), string::npos) << heading;
  int pages = pdfPageCount(pdf);
  EXPECT_GT(pages, 1);
  for (int page = 1; page <= pages; ++page)
    EXPECT_NE(pdfLayoutText(pdf, page).find("Страница " + std::to_string(page) + " из " +
                                            std::to_string(pages)),
              string::npos)
        << page;
  EXPECT_GT(text.rfind("Замечания консультанта"), text.find("ЧЕЛОВЕК — ХУДОЖЕСТВЕННЫЙ ОБРАЗ"));
}

TEST_F(ReportPage, ThePartsHoldTheChartOrTheText) {
  string chart = singleSpaced(pdfText(print({3, 5, 8, 2, 0}, ReportPart::Chart)));
  EXPECT_NE(chart.find("График направленности личности"), string::npos);
  EXPECT_EQ(chart.find("ЧЕЛОВЕК — ЧЕЛОВЕК"), string::npos);
  string text = singleSpaced(pdfText(print({3, 5, 8, 2, 0}, ReportPart::Text)));
  EXPECT_EQ(text.find("График направленности личности"), string::npos);
  EXPECT_NE(text.find("ЧЕЛОВЕК — ЧЕЛОВЕК"), string::npos);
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

namespace {

// The report's runs of text in the reading face, page by page.
std::vector<std::vector<PdfTextRun>> readingRuns(const string& pdf) {
  std::vector<std::vector<PdfTextRun>> pages = pdfTextRuns(pdf);
  for (auto& runs : pages)
    std::erase_if(runs, [](const PdfTextRun& r) { return r.family.find("Serif") == string::npos; });
  return pages;
}

bool holds(const std::vector<PdfTextRun>& runs, const string& text) {
  return std::any_of(runs.begin(), runs.end(),
                     [&](const PdfTextRun& r) { return r.text.find(text) != string::npos; });
}

TEST_F(ReportPage, TheTextIsSetAtOneSizeAndTheRemarksEndTheLastPageWithSomeOfIt) {
  struct Case {
    string name;
    PrintedReport report;
  };
  std::vector<Case> cases;
  for (Scores tie : {Scores{2, 6, 1, 6, 4}, Scores{6, 6, 6, 1, 1}, Scores{4, 4, 4, 4, 4}})
    cases.push_back({"tie " + std::to_string(std::count(tie.begin(), tie.end(), tie[1])),
                     resultReport(knownResult(tie), shippedInterpretation(), ReportPart::Whole)});
  PrintedReport one =
      resultReport(knownResult({3, 5, 8, 2, 0}), shippedInterpretation(), ReportPart::Whole);
  PrintedReport shortText = one;
  shortText.sections[0].paragraphs = {"Коротко."};
  cases.push_back({"short", shortText});
  // Longer and longer, a line's worth of words at a time: one of them ends
  // where the remarks would not fit under it.
  const string line = "слово за словом идёт строка текста, пока не кончится место ";
  for (int lines = 1; lines <= 12; ++lines) {
    PrintedReport longer = one;
    string more;
    for (int i = 0; i < lines; ++i) more += line;
    longer.sections[0].paragraphs.push_back(more);
    cases.push_back({"longer by " + std::to_string(lines), longer});
  }

  std::optional<double> size;
  for (const Case& c : cases) {
    const string pdf = print(c.report);
    const std::vector<std::vector<PdfTextRun>> all = pdfTextRuns(pdf);
    const std::vector<std::vector<PdfTextRun>> reading = readingRuns(pdf);
    ASSERT_FALSE(all.empty()) << c.name;
    for (size_t p = 0; p < all.size(); ++p) {
      EXPECT_EQ(holds(all[p], "Замечания"), p + 1 == all.size()) << c.name << ", page " << p + 1;
      // Under the text's last line, not over it.
      for (const PdfTextRun& remarks : all[p]) {
        if (remarks.text.find("Замечания") == string::npos) continue;
        for (const PdfTextRun& r : reading[p]) EXPECT_LT(r.top, remarks.top) << c.name;
      }
      EXPECT_FALSE(reading[p].empty()) << c.name << ": page " << p + 1 << " without the text";
      for (const PdfTextRun& r : reading[p]) {
        if (!size) size = r.size;
        EXPECT_EQ(r.size, *size) << c.name << ", page " << p + 1 << ": " << r.text;
      }
    }
  }
}

// The remarks block, 54 points high, goes under the text where the page has
// that much left, to the point; where it has less, the last lines go over
// with it.
struct RemarksRoom {
  const char* name;
  double bottom;     // of ten lines ten points high from the page's top
  size_t firstOver;  // the first line on the second page; 10 for none
};

void PrintTo(const RemarksRoom& r, std::ostream* os) {
  *os << r.name;
}

class RemarksRoomTable : public ::testing::TestWithParam<RemarksRoom> {};

TEST_P(RemarksRoomTable, TheLastLinesGoOverWhereTheRemarksDoNotFit) {
  const RemarksRoom& r = GetParam();
  const std::vector<FlowLine> lines(10, FlowLine{nullptr, 0, 10, 8, 0, false});
  const double nextTop = 30;
  const FlowPlan plan = planFlow(lines, 0, nextTop, r.bottom);
  EXPECT_EQ(plan.pages, r.firstOver < lines.size() ? 2 : 1);
  ASSERT_EQ(plan.places.size(), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool over = i >= r.firstOver;
    EXPECT_EQ(plan.places[i].page, over ? 1 : 0) << "line " << i;
    EXPECT_EQ(plan.places[i].y, over ? nextTop + 10.0 * (i - r.firstOver) : 10.0 * i)
        << "line " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(, RemarksRoomTable,
                         ::testing::Values(RemarksRoom{"just room", 154, 10},
                                           RemarksRoom{"a point short", 153, 7}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ReportPage, SaysHowToReadTheResultAndWhereTheInterpretationIsMissingWhy) {
  string text = singleSpaced(pdfText(print({3, 5, 8, 2, 0})));
  for (const char* words :
       {"Фамилия, имя, отчество", "Как читать результат", "Природа — растения, животные",
        "Художест. образ — рисунок, музыка", "в скольких из 8 пар вопросов с этой шкалой",
        "Красный столбец в косую штриховку — ведущая шкала", "серые в точку — остальные",
        "а не способности, и не служит основанием для отбора"})
    EXPECT_NE(text.find(words), string::npos) << words << " in " << text;

  PrintedReport bare = resultReport(knownResult({3, 5, 8, 2, 0}), std::nullopt, ReportPart::Whole,
                                    "нет файла толкований /где-то/kvttolk.dat");
  text = singleSpaced(pdfText(print(bare)));
  EXPECT_NE(text.find("Толкование не напечатано: нет файла толкований /где-то/kvttolk.dat."),
            string::npos)
      << text;
  EXPECT_NE(text.find("Замечания консультанта"), string::npos);
  EXPECT_FALSE(resultReport(knownResult({3, 5, 8, 2, 0}), std::nullopt, ReportPart::Whole)
                   .textMissing.empty());
}

TEST_F(ReportPage, KeepsAScoreAndItsOfEightOnOneLine) {
  // Every set of leading scales, whose names end the line before it.
  for (int set = 1; set < 1 << kScaleCount; ++set) {
    Scores tie;
    for (int s = 0; s < kScaleCount; ++s) tie[s] = set & 1 << s ? 6 : 1;
    const std::vector<PdfWord> words = pdfWords(print(tie)).at(0);
    auto of =
        std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "(6"; });
    ASSERT_TRUE(of != words.end() && of + 2 < words.end()) << set;
    EXPECT_EQ((of + 1)->text, "из");
    EXPECT_EQ((of + 2)->text, "8)");
    EXPECT_DOUBLE_EQ(of->yMin, (of + 2)->yMin) << "one line, leading set " << set;
  }
}

// A record no test can give: a score over 8.
TEST_F(ReportPage, AScoreOverTheScaleIsCutUnderTheChartsTitleWithItsNumberAbove) {
  constexpr int kDpi = 300;
  const string pdf = print({9, 3, 3, 3, 2});
  std::vector<DrawnBar> bars = drawnBars(pdfColourPage(pdf, 1, kDpi));
  ASSERT_EQ(bars.size(), 5u);
  const std::vector<PdfWord> words = pdfWords(pdf).at(0);
  // Cut at one height, however far over the scale.
  const std::vector<DrawnBar> far = drawnBars(pdfColourPage(print({40, 3, 3, 3, 2}), 1, kDpi));
  ASSERT_EQ(far.size(), 5u);
  EXPECT_EQ(bars[0].top, far[0].top);
  auto title =
      std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "График"; });
  ASSERT_NE(title, words.end());
  const double barTop = bars[0].top * 72.0 / kDpi, barLeft = bars[0].left * 72.0 / kDpi;
  auto nine = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
    return w.text == "9" && w.xMax > barLeft && w.yMin > title->yMax;
  });
  ASSERT_NE(nine, words.end()) << "the score over its column";
  EXPECT_GT(barTop, title->yMax);
  EXPECT_LE(nine->yMax, barTop + 1);
}

}  // namespace

namespace {

TEST_F(ReportPage, NoLineOfTheJustifiedTextIsStretchedLoose) {
  // Every section of the shipped text, each a page's width.
  const std::vector<std::vector<PdfWord>> pages = pdfWords(print({4, 4, 4, 4, 4}));
  constexpr double kRightEdge = 537, kIndentEnd = 72, kFooterTop = 770;
  // A space of the reading face is about 2.6 points.
  constexpr double kLoosestGap = 7;
  int lines = 0;
  for (const std::vector<PdfWord>& words : pages) {
    std::map<double, std::vector<const PdfWord*>> rows;
    for (const PdfWord& w : words) rows[w.yMin].push_back(&w);
    for (auto& [y, row] : rows) {
      std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->xMin < b->xMin; });
      // A line of a paragraph set to both edges.
      if (row.size() < 4 || row.front()->xMin > kIndentEnd || row.back()->xMax < kRightEdge ||
          y > kFooterTop)
        continue;
      double gaps = 0;
      string text;
      for (size_t i = 1; i < row.size(); ++i) gaps += row[i]->xMin - row[i - 1]->xMax;
      for (const PdfWord* w : row) text += w->text + " ";
      EXPECT_LE(gaps / (row.size() - 1), kLoosestGap) << text;
      ++lines;
    }
  }
  EXPECT_GT(lines, 40);
}

}  // namespace
