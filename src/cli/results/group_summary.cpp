/*
 * Turns a group's records into the figures of its summary page. One pass over the rows counts the
 * sexes, finds the first and last testing day and adds up each scale's scores, squares, extremes
 * and leaders. A second pass, over the scales, turns those totals into means and deviations, and
 * the means then go to the chart. Roster lines are made only on request, by a function stored in
 * the result that still reads the caller's records.
 */
#include "cli/results/group_summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <tuple>

#include "model/questionnaire.h"
#include "platform/text/cp866.h"
#include "results/result_chart.h"
#include "version.h"

namespace {

std::string sexWord(uint8_t sex) {
  if (sex == 1) return "мужской";
  if (sex == 2) return "женский";
  return "";
}

bool before(const CalendarDate& a, const CalendarDate& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

}  // namespace

GroupSummary groupSummary(const std::vector<const ResultRow*>& rows, const std::string& selection,
                          const std::string& title) {
  GroupSummary summary;
  summary.programTitle = kQuestionnaireTitle;
  summary.programVersion = "Vectorium " VECTORIUM_VERSION;
  summary.title = title;
  summary.selection = selection;
  summary.persons = static_cast<int>(rows.size());
  std::array<double, kScaleCount> sums{}, squares{}, means{};
  std::array<int, kScaleCount> leaders{}, lowest, highest;
  // The first row replaces both starting values, as long as its scores lie from 0 to 8.
  lowest.fill(8);
  highest.fill(0);
  std::optional<CalendarDate> first, last;
  const ResultRow *firstRow = nullptr, *lastRow = nullptr;
  for (const ResultRow* row : rows) {
    // By the day as stored: one the calendar lacks (31.02) keeps its place.
    const CalendarDate day = storedDate(*row);
    // Both comparisons are strict, so of several rows on one day the earliest in rows gives the
    // date.
    if (!first || before(day, *first)) first = day, firstRow = row;
    if (!last || before(*last, day)) last = day, lastRow = row;
    if (row->sex == 1)
      ++summary.men;
    else if (row->sex == 2)
      ++summary.women;
    else
      ++summary.sexNotGiven;
    std::vector<int> leading = leadingScales(*row);
    // A row that leads on two scales raises two counts here but tiedPersons once, so the leaders
    // can add up to more than the persons.
    for (int s : leading) ++leaders[s];
    if (leading.size() > 1) ++summary.tiedPersons;
    for (int s = 0; s < kScaleCount; ++s) {
      sums[s] += row->scores[s];
      squares[s] += row->scores[s] * row->scores[s];
      lowest[s] = std::min<int>(lowest[s], row->scores[s]);
      highest[s] = std::max<int>(highest[s], row->scores[s]);
    }
  }
  // An empty group divides by 1, which leaves its means at 0.
  const double n = std::max<size_t>(rows.size(), 1);
  for (int s = 0; s < kScaleCount; ++s) {
    means[s] = sums[s] / n;
    // Mean of the squares less the square of the mean: scores 2 and 4 give 20 / 2 - 3 * 3 = 1.
    // Rounding can bring equal scores just below zero, where sqrt would give NaN.
    const double variance = std::max(0.0, squares[s] / n - means[s] * means[s]);
    summary.scales.push_back({scaleNameUtf8(s), means[s], std::sqrt(variance),
                              rows.empty() ? 0 : lowest[s], highest[s], leaders[s]});
  }
  summary.chart = describeGroupChart(means);
  if (firstRow) summary.firstDate = dateText(*firstRow), summary.lastDate = dateText(*lastRow);
  // The capture copies the pointers, not the records, so the records must outlive the summary.
  summary.rosterLine = [rows](int i) {
    const ResultRow& row = *rows[i];
    RosterLine line{cp866ToUtf8(row.name), dateText(row), sexWord(row.sex), {}};
    std::copy(row.scores.begin(), row.scores.end(), line.scores.begin());
    return line;
  };
  return summary;
}
