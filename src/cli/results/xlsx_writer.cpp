/*
 * Hands the rows to a loaded module as an XlsxBook and lets it write the workbook. The entry point
 * is looked up first, so a missing module ends the call before a row is read. The summary is
 * worked out in one pass ahead of the write, while the records are converted one at a time, as the
 * module calls back during it.
 */
#include "cli/results/xlsx_writer.h"

#include "cli/results/export_columns.h"
#include "cli/results/progress_line.h"
#include "cli/results/text_codec.h"
#include "cli/results/xlsx_book.h"
#include "platform/modules/module_loader.h"

namespace {

// Per scale the mean score and how many persons lead on it (a person with
// two leading scales counts on both, and the note says so).
void summarize(const std::vector<ResultRow>& rows, XlsxBook& book) {
  std::array<double, kScaleCount> sums{};
  std::array<unsigned, kScaleCount> leaders{};
  unsigned tied = 0, leaderSum = 0;
  for (const ResultRow& row : rows) {
    for (int s = 0; s < kScaleCount; ++s) sums[s] += row.scores[s];
    std::vector<int> leading = leadingScales(row);
    for (int s : leading) ++leaders[s];
    // Rows with 1, 1 and 2 leading scales give tied 1 and leaderSum 4, so the note explains a
    // total of 4 for 3 persons.
    tied += leading.size() > 1;
    leaderSum += static_cast<unsigned>(leading.size());
  }
  // With no rows each scale is still listed, its mean 0 instead of a division by zero.
  for (int s = 0; s < kScaleCount; ++s)
    book.scales.push_back({scaleNameUtf8(s),
                           rows.empty() ? 0 : sums[s] / static_cast<double>(rows.size()),
                           leaders[s]});
  book.tieNote =
      "Человек с равными наивысшими баллами по нескольким шкалам учтён как ведущий на каждой из "
      "них";
  if (tied > 0)
    book.tieNote += ": таких " + std::to_string(tied) +
                    " чел., поэтому в столбце «Ведущая, чел.» всего " + std::to_string(leaderSum) +
                    " при " + std::to_string(rows.size()) + " чел.";
}

}  // namespace

bool writeResultsXlsx(const std::string& path, const std::vector<ResultRow>& rows,
                      std::string& error) {
  std::string cause;
  auto write =
      reinterpret_cast<WriteXlsxEntry>(moduleEntry(kXlsxModuleFile, kWriteXlsxEntry, cause));
  if (!write) {
    error = "XLSX не записать: " + missingModuleText(cause);
    return false;
  }
  XlsxBook book;
  book.header = exportHeader();
  book.records = rows.size();
  // The module passes the same record for each row, so every field must be set here, or the
  // previous row's value would stay. The rows are captured by reference, so book must not outlive
  // this call.
  book.record = [&](size_t i, XlsxRecord& record) {
    const ResultRow& row = rows[i];
    const auto date = calendarDate(row);
    record.number = row.number;
    record.year = date ? date->year : 0;
    record.month = date ? date->month : 0;
    record.day = date ? date->day : 0;
    record.dateText = dateText(row);
    record.name = cp866ToUtf8(row.name);
    record.sex = sexText(row.sex);
    for (int s = 0; s < kScaleCount; ++s) record.scores[s] = row.scores[s];
    record.leading = leadingText(row);
  };
  summarize(rows, book);
  ProgressLine progress("выгрузка XLSX", rows.size());
  book.progress = [&](size_t done) { progress.update(done); };
  return write(path.c_str(), book, &error);
}
