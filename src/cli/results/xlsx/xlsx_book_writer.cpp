// The XLSX module: the export's workbook written with libxlsxwriter, in its
// constant-memory mode (each row goes to disk as the next one starts), so a
// file of any size takes the same memory. Loaded by vectorium-results for
// export --xlsx alone.

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <type_traits>

#include "cli/results/xlsx_book.h"
#include "platform/files/system_error_text.h"
#include "platform/text/utf8.h"

namespace {

constexpr const char* kRecordsSheet = "Результаты";
constexpr const char* kSummarySheet = "Сводка";
constexpr uint8_t kPaperA4 = 9;
// The summary: the table from A1, the note under it over A:F, wrapped, and
// the chart (480x288 pixels, about 15 rows and 5 columns) below the note.
constexpr lxw_row_t kNoteRow = 7;
constexpr lxw_row_t kNoteLastRow = 10;
constexpr lxw_col_t kNoteLastColumn = 5;
constexpr lxw_row_t kChartRow = 12;
constexpr lxw_row_t kSummaryLastRow = 28;

struct Formats {
  lxw_format* header;
  lxw_format* date;
  lxw_format* mean;
  lxw_format* note;
};

// Widths in characters: the longest text of each column and a little room.
void fitColumns(lxw_worksheet* sheet, const std::vector<size_t>& longest) {
  for (size_t c = 0; c < longest.size(); ++c)
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         static_cast<double>(longest[c] + 2), nullptr);
}

void writeHeader(lxw_worksheet* sheet, const std::vector<std::string>& header, lxw_format* bold,
                 std::vector<size_t>& longest) {
  longest.assign(header.size(), 0);
  for (size_t c = 0; c < header.size(); ++c) {
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), header[c].c_str(), bold);
    longest[c] = utf8Length(header[c]);
  }
}

// Landscape A4, one page wide however many tall, the header row on each.
void writeRecordsSheet(lxw_worksheet* sheet, const XlsxBook& book, const Formats& formats) {
  std::vector<size_t> longest;
  writeHeader(sheet, book.header, formats.header, longest);
  auto text = [&](lxw_row_t r, lxw_col_t c, const std::string& value) {
    worksheet_write_string(sheet, r, c, value.c_str(), nullptr);
    if (c < longest.size()) longest[c] = std::max(longest[c], utf8Length(value));
  };
  XlsxRecord record;
  for (size_t i = 0; i < book.records; ++i) {
    book.record(i, record);
    const lxw_row_t r = static_cast<lxw_row_t>(i + 1);
    lxw_col_t c = 0;
    worksheet_write_number(sheet, r, c, record.number, nullptr);
    longest[c] = std::max(longest[c], std::to_string(record.number).size());
    ++c;
    if (record.year != 0) {
      lxw_datetime when = {record.year, record.month, record.day, 0, 0, 0};
      worksheet_write_datetime(sheet, r, c, &when, formats.date);
      longest[c] = std::max(longest[c], record.dateText.size());
    } else {
      text(r, c, record.dateText);
    }
    text(r, ++c, record.name);
    text(r, ++c, record.sex);
    for (unsigned score : record.scores) worksheet_write_number(sheet, r, ++c, score, nullptr);
    text(r, ++c, record.leading);
    if (book.progress) book.progress(i + 1);
  }
  worksheet_freeze_panes(sheet, 1, 0);
  fitColumns(sheet, longest);
  worksheet_set_landscape(sheet);
  worksheet_set_paper(sheet, kPaperA4);
  worksheet_fit_to_pages(sheet, 1, 0);
  worksheet_repeat_rows(sheet, 0, 0);
}

// Per scale the mean score and how many lead on it, the note on ties, and a
// column chart of the leaders; on one landscape page, the chart whole and
// clear of the note.
void writeSummarySheet(lxw_workbook* workbook, lxw_worksheet* sheet, const XlsxBook& book,
                       const Formats& formats) {
  std::vector<size_t> longest;
  writeHeader(sheet, {"Шкала", "Средний балл", "Ведущая, чел."}, formats.header, longest);
  for (size_t s = 0; s < book.scales.size(); ++s) {
    const lxw_row_t r = static_cast<lxw_row_t>(1 + s);
    worksheet_write_string(sheet, r, 0, book.scales[s].name.c_str(), nullptr);
    longest[0] = std::max(longest[0], utf8Length(book.scales[s].name));
    worksheet_write_number(sheet, r, 1, book.scales[s].mean, formats.mean);
    worksheet_write_number(sheet, r, 2, book.scales[s].leaders, nullptr);
  }
  fitColumns(sheet, longest);
  worksheet_merge_range(sheet, kNoteRow, 0, kNoteLastRow, kNoteLastColumn, book.tieNote.c_str(),
                        formats.note);

  lxw_chart* chart = workbook_add_chart(workbook, LXW_CHART_COLUMN);
  lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
  const lxw_row_t last = static_cast<lxw_row_t>(book.scales.size());
  chart_series_set_categories(series, kSummarySheet, 1, 0, last, 0);
  chart_series_set_values(series, kSummarySheet, 1, 2, last, 2);
  chart_title_set_name(chart, "Ведущая шкала: число человек");
  chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
  worksheet_insert_chart(sheet, kChartRow, 0, chart);

  worksheet_set_landscape(sheet);
  worksheet_set_paper(sheet, kPaperA4);
  worksheet_print_area(sheet, 0, 0, kSummaryLastRow, kNoteLastColumn);
  worksheet_fit_to_pages(sheet, 1, 1);
}

// Why libxlsxwriter failed, in words: its own are English, and for a file
// or the disk under it the system's cause says more (errno as it left it).
std::string xlsxFailure(lxw_error result, int cause) {
  switch (result) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return systemErrorText(ENOMEM);
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return cause != 0 ? systemErrorText(cause) : "файл книги не записывается";
    default:
      return std::string("сбой библиотеки libxlsxwriter (") + lxw_strerror(result) + ")";
  }
}

}  // namespace

extern "C" bool vectorium_write_xlsx(const char* path, const XlsxBook& book, std::string* error) {
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(path, &options);
  if (!workbook) {
    *error = "не удалось начать книгу XLSX";
    return false;
  }
  Formats formats;
  formats.header = workbook_add_format(workbook);
  format_set_bold(formats.header);
  formats.date = workbook_add_format(workbook);
  format_set_num_format(formats.date, "dd.mm.yyyy");
  formats.mean = workbook_add_format(workbook);
  format_set_num_format(formats.mean, "0.00");
  formats.note = workbook_add_format(workbook);
  format_set_text_wrap(formats.note);
  format_set_align(formats.note, LXW_ALIGN_VERTICAL_TOP);

  writeRecordsSheet(workbook_add_worksheet(workbook, kRecordsSheet), book, formats);
  writeSummarySheet(workbook, workbook_add_worksheet(workbook, kSummarySheet), book, formats);
  errno = 0;
  const lxw_error result = workbook_close(workbook);
  const int cause = errno;
  if (result != LXW_NO_ERROR) {
    *error = "не удалось записать книгу XLSX: " + xlsxFailure(result, cause);
    return false;
  }
  return true;
}

static_assert(std::is_same_v<decltype(&vectorium_write_xlsx), WriteXlsxEntry>);
