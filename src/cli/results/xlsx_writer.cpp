#include "cli/results/xlsx_writer.h"

#include <xlsxwriter.h>

#include <algorithm>

#include "cli/results/export_columns.h"
#include "cli/results/progress_line.h"
#include "cli/results/text_codec.h"

namespace {

constexpr const char* kRecordsSheet = "Результаты";
constexpr const char* kSummarySheet = "Сводка";
constexpr lxw_row_t kTieNoteRow = 7;
constexpr lxw_row_t kSummaryLastRow = 17;
constexpr lxw_col_t kSummaryLastColumn = 12;
constexpr uint8_t kPaperA4 = 9;

struct Formats {
  lxw_format* header;
  lxw_format* date;
};

// Widths in characters: the longest text of each column and a little room.
void fitColumns(lxw_worksheet* sheet, const std::vector<size_t>& longest) {
  for (size_t c = 0; c < longest.size(); ++c)
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         static_cast<double>(longest[c] + 2), nullptr);
}

void writeRecordsSheet(lxw_worksheet* sheet, const std::vector<ResultRow>& rows,
                       const Formats& formats) {
  std::vector<std::string> header = exportHeader();
  std::vector<size_t> longest(header.size());
  for (size_t c = 0; c < header.size(); ++c) {
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header[c].c_str(), formats.header);
    longest[c] = utf8Length(header[c]);
  }
  auto keepWidth = [&](int column, const std::string& text) {
    longest[column] = std::max(longest[column], utf8Length(text));
  };
  ProgressLine progress("выгрузка XLSX", rows.size());
  size_t done = 0;
  for (const ResultRow& row : rows) {
    const lxw_row_t r = row.number;
    worksheet_write_number(sheet, r, kNumberColumn, row.number, nullptr);
    keepWidth(kNumberColumn, std::to_string(row.number));
    if (auto date = calendarDate(row)) {
      lxw_datetime when = {date->year, date->month, date->day, 0, 0, 0};
      worksheet_write_datetime(sheet, r, kDateColumn, &when, formats.date);
    } else {
      worksheet_write_string(sheet, r, kDateColumn, dateText(row).c_str(), nullptr);
    }
    keepWidth(kDateColumn, dateText(row));
    const std::string name = cp866ToUtf8(row.name);
    worksheet_write_string(sheet, r, kNameColumn, name.c_str(), nullptr);
    keepWidth(kNameColumn, name);
    worksheet_write_string(sheet, r, kSexColumn, sexText(row.sex).c_str(), nullptr);
    for (int s = 0; s < kScaleCount; ++s)
      worksheet_write_number(sheet, r, kFirstScoreColumn + s, row.scores[s], nullptr);
    const std::string leading = leadingText(row);
    worksheet_write_string(sheet, r, kLeadingColumn, leading.c_str(), nullptr);
    keepWidth(kLeadingColumn, leading);
    progress.update(++done);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  fitColumns(sheet, longest);
}

// Per scale: the mean score and how many persons lead on it (a person with
// two leading scales counts on both, and the sheet says so), and a column
// chart of those counts; printed on one landscape page, the chart whole.
void writeSummarySheet(lxw_workbook* book, lxw_worksheet* sheet, const std::vector<ResultRow>& rows,
                       const Formats& formats) {
  const std::vector<std::string> header = {"Шкала", "Средний балл", "Ведущая, чел."};
  std::vector<size_t> longest(header.size());
  for (size_t c = 0; c < header.size(); ++c) {
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header[c].c_str(), formats.header);
    longest[c] = utf8Length(header[c]);
  }
  std::array<double, kScaleCount> sums{};
  std::array<unsigned, kScaleCount> leaders{};
  unsigned tied = 0, leaderSum = 0;
  for (const ResultRow& row : rows) {
    for (int s = 0; s < kScaleCount; ++s) sums[s] += row.scores[s];
    std::vector<int> leading = leadingScales(row);
    for (int s : leading) ++leaders[s];
    tied += leading.size() > 1;
    leaderSum += static_cast<unsigned>(leading.size());
  }
  lxw_format* mean = workbook_add_format(book);
  format_set_num_format(mean, "0.00");
  for (int s = 0; s < kScaleCount; ++s) {
    worksheet_write_string(sheet, 1 + s, 0, scaleNameUtf8(s).c_str(), nullptr);
    longest[0] = std::max(longest[0], utf8Length(scaleNameUtf8(s)));
    worksheet_write_number(sheet, 1 + s, 1, rows.empty() ? 0 : sums[s] / rows.size(), mean);
    worksheet_write_number(sheet, 1 + s, 2, leaders[s], nullptr);
  }
  fitColumns(sheet, longest);
  std::string tie =
      "Человек с равными наивысшими баллами по нескольким шкалам учтён как ведущий на каждой из "
      "них";
  if (tied > 0)
    tie += ": таких " + std::to_string(tied) + " чел., поэтому в столбце «Ведущая, чел.» всего " +
           std::to_string(leaderSum) + " при " + std::to_string(rows.size()) + " чел.";
  worksheet_write_string(sheet, kTieNoteRow, 0, tie.c_str(), nullptr);

  lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
  lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
  chart_series_set_categories(series, kSummarySheet, 1, 0, kScaleCount, 0);
  chart_series_set_values(series, kSummarySheet, 1, 2, kScaleCount, 2);
  chart_title_set_name(chart, "Ведущая шкала: число человек");
  chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
  worksheet_insert_chart(sheet, 1, 4, chart);

  // The table, the note and the chart (480x288 pixels from E2, past column
  // L and row 16) on one landscape sheet.
  worksheet_set_landscape(sheet);
  worksheet_set_paper(sheet, kPaperA4);
  worksheet_print_area(sheet, 0, 0, kSummaryLastRow, kSummaryLastColumn);
  worksheet_fit_to_pages(sheet, 1, 1);
}

}  // namespace

bool writeResultsXlsx(const std::string& path, const std::vector<ResultRow>& rows,
                      std::string& error) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) {
    error = "не удалось начать книгу XLSX";
    return false;
  }
  Formats formats;
  formats.header = workbook_add_format(book);
  format_set_bold(formats.header);
  formats.date = workbook_add_format(book);
  format_set_num_format(formats.date, "dd.mm.yyyy");

  writeRecordsSheet(workbook_add_worksheet(book, kRecordsSheet), rows, formats);
  writeSummarySheet(book, workbook_add_worksheet(book, kSummarySheet), rows, formats);
  lxw_error result = workbook_close(book);
  if (result != LXW_NO_ERROR) {
    error = std::string("не удалось записать книгу XLSX: ") + lxw_strerror(result);
    return false;
  }
  return true;
}
