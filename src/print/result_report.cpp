/*
 * Turns a test record and the raw interpretation bytes into a report whose strings are UTF-8.
 * resultReport walks the scales once, recording each score and, for those tied at the highest,
 * passing the lines of their section to reportSection, which splits them into a heading and
 * paragraphs.
 */
#include "print/result_report.h"

#include <algorithm>

#include "model/questionnaire.h"
#include "model/test_date.h"
#include "platform/text/cp866.h"
#include "results/interpretation_text.h"
#include "results/result_chart.h"
#include "version.h"

namespace {

// A heading line is centred in the file's 65 columns: it starts this far in.
constexpr size_t kHeadingIndent = 8;

// Strips spaces only. Without the early return an all-space string would reach substr with npos,
// which throws.
std::string trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

size_t indentOf(const std::string& line) {
  // For a blank line the search gives npos, and the minimum turns that into the line's length.
  return std::min(line.find_first_not_of(' '), line.size());
}

// What work each scale stands for, in scale order.
constexpr const char* kScaleKinds[kScaleCount] = {
    "растения, животные, земля и вода",        "машины, приборы, материалы, энергия",
    "люди: учить, лечить, помогать, убеждать", "числа, тексты, схемы, языки",
    "рисунок, музыка, слово, сцена",
};

constexpr const char* kReadingNotes[] = {
    "Балл шкалы (от 0 до 8) — в скольких из 8 пар вопросов с этой шкалой выбрана она.",
    "Красный столбец в косую штриховку — ведущая шкала, наибольший балл (их бывает несколько), "
    "синий — наименьший балл, серые в точку — остальные.",
    "Результат описывает интересы на время тестирования, а не способности, и не служит "
    "основанием для отбора.",
};

std::string sexName(uint8_t sex) {
  if (sex == 1) return "мужской";
  if (sex == 2) return "женский";
  return "";
}

}  // namespace

ReportSection reportSection(int scale, const std::vector<std::string>& lines) {
  ReportSection section{.scale = scale};
  size_t i = 0;
  while (i < lines.size() && trimmed(lines[i]).empty()) ++i;  // the rest of the mark's line
  // A line of eight or more spaces passes the indent test, so the separate blank check is what
  // ends the heading there.
  for (; i < lines.size() && indentOf(lines[i]) >= kHeadingIndent && !trimmed(lines[i]).empty();
       ++i)
    section.heading.push_back(cp866ToUtf8(trimmed(lines[i])));
  if (section.heading.empty())
    section.heading.push_back("Шкала «" + cp866ToUtf8(scaleNames[scale]) + "»");
  // Starts true so that the first text line opens a paragraph; otherwise back() would be called on
  // an empty vector.
  bool newParagraph = true;
  for (; i < lines.size(); ++i) {
    std::string text = cp866ToUtf8(trimmed(lines[i]));
    if (text.empty()) {
      newParagraph = true;
      continue;
    }
    // Text lines indented 2, 0, 0 and 2 give two paragraphs, the first joined from three lines
    // with single spaces.
    if (newParagraph || indentOf(lines[i]) > 0)
      section.paragraphs.push_back(text);
    else
      section.paragraphs.back() += " " + text;
    newParagraph = false;
  }
  return section;
}

PrintedReport resultReport(const TestRecord& test, const std::optional<std::vector<char>>& text,
                           ReportPart part, const std::string& textMissing) {
  PrintedReport report;
  report.programTitle = kQuestionnaireTitle;
  report.programVersion = "Vectorium " VECTORIUM_VERSION;
  report.personName = cp866ToUtf8(test.personName.value_or(""));
  report.testDate = testDateText(test.testDate.day, test.testDate.month,
                                 static_cast<uint8_t>(test.testDate.year));
  report.sex = sexName(test.sex);
  // Ties all lead: scores 6, 3, 6, 1, 4 give 6 here, so scales 0 and 2 are both marked and both
  // get a section.
  const uint8_t highest = *std::max_element(test.scores.begin(), test.scores.end());
  for (int s = 0; s < kScaleCount; ++s) {
    report.scales.push_back(
        {cp866ToUtf8(scaleNames[s]), test.scores[s], test.scores[s] == highest});
    if (text && test.scores[s] == highest)
      report.sections.push_back(reportSection(s, interpretationSectionLines(*text, s)));
  }
  if (!text)
    report.textMissing = textMissing.empty()
                             ? std::string("не прочитан файл толкований ") + kInterpretationFileName
                             : textMissing;
  for (int s = 0; s < kScaleCount; ++s) report.scaleKinds.push_back(kScaleKinds[s]);
  report.readingNotes.assign(std::begin(kReadingNotes), std::end(kReadingNotes));
  report.chartTitle = kResultChartTitle;
  report.chart = describeResultChart(test.scores);
  report.part = part;
  return report;
}
