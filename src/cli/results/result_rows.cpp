/*
 * Turns the raw bytes of a checked results file into numbered rows and renders their fields for
 * output. Names stay in CP866 inside the rows, while scale names are converted to UTF-8.
 */
#include "cli/results/result_rows.h"

#include <algorithm>

#include "cli/results/text_codec.h"
#include "model/questionnaire.h"

std::vector<ResultRow> resultRows(std::span<const uint8_t> file, const ResultsFileLayout& layout) {
  std::vector<ResultRow> rows;
  rows.reserve(layout.count);
  // The size before the push gives the number, so the first record is 1.
  for (size_t offset : layout.nameOffsets)
    rows.push_back({recordAt(file, offset), static_cast<unsigned>(rows.size() + 1)});
  return rows;
}

std::optional<CalendarDate> calendarDate(const ResultRow& row) {
  return calendarTestDate(row.day, row.month, row.year);
}

CalendarDate storedDate(const ResultRow& row) {
  return storedTestDate(row.day, row.month, row.year);
}

std::string dateText(const ResultRow& row) {
  return testDateText(row.day, row.month, row.year);
}

std::string sexText(uint8_t sex) {
  if (sex == 1) return "м";
  if (sex == 2) return "ж";
  return std::to_string(sex);
}

std::vector<int> leadingScales(const ResultRow& row) {
  // Ties are all kept: scores 6, 2, 6, 3, 3 give scales 0 and 2. The list is never empty.
  const uint8_t top = *std::max_element(row.scores.begin(), row.scores.end());
  std::vector<int> scales;
  for (int s = 0; s < kScaleCount; ++s)
    if (row.scores[s] == top) scales.push_back(s);
  return scales;
}

const std::string& scaleNameUtf8(int scale) {
  // Converted once, on the first call; the references returned stay valid afterwards. The index is
  // not checked.
  static const std::array<std::string, kScaleCount> names = [] {
    std::array<std::string, kScaleCount> out;
    for (int s = 0; s < kScaleCount; ++s) out[s] = cp866ToUtf8(scaleNames[s]);
    return out;
  }();
  return names[scale];
}

std::string leadingText(const ResultRow& row) {
  std::string text;
  for (int s : leadingScales(row)) {
    if (!text.empty()) text += ", ";
    text += scaleNameUtf8(s);
  }
  return text;
}

TestRecord testRecordOf(const ResultRow& row) {
  TestRecord test{};
  test.status = ResultStatus::Loaded;
  // The name is copied, so the record may outlive the file's bytes.
  test.personName = std::string(row.name);
  test.sex = row.sex;
  test.testDate = {row.year, row.day, row.month};
  test.scores = row.scores;
  return test;
}
