/*
 * Draws a group's summary on a single page, from the top down: titles, head counts, the table of
 * scales, a note on ties and a chart of the means. Every block takes its place from the shared
 * PageCursor, so the order of the calls is the layout. The page is started before its cairo
 * context is taken and finished after the chart.
 */
#include "platform/page_printer/group_summary_page.h"

#include <cstdio>

#include "platform/page_printer/page_text.h"
#include "platform/page_printer/report_chart.h"

namespace {

constexpr double kGrey = 0.4;
constexpr double kRowPt = 18;
constexpr double kChartWidthPt = 420;

// The text is read as markup, which is what makes the bold counts work; text that may hold markup
// characters has to go through escapedMarkup first, as the selection does.
void line(PageCursor& page, const std::string& markup, double size = 12, double gap = 3) {
  TextLayout text =
      layoutText(page.cr(), markup, {.face = Face::Sans, .size = size}, page.width(), true);
  page.place(text.get(), page.left(), gap);
}

void rule(PageCursor& page) {
  page.rule(page.left(), page.width(), kGrey);
}

// One row of the table: the scale's name at the left, the figures each
// centred on its column.
void tableRow(PageCursor& page, const std::vector<std::string>& cells, Face face, double size) {
  // Fractions of the page width. On a page 500 pt wide the second column is centred 210 pt from
  // the left margin, so a cell 40 pt wide starts at 190.
  static constexpr double kColumns[] = {0, 0.42, 0.57, 0.72, 0.88};
  // Cells beyond the last column are dropped, and a shorter row leaves its right-hand columns
  // empty.
  for (size_t i = 0; i < cells.size() && i < std::size(kColumns); ++i) {
    TextLayout cell = layoutText(page.cr(), cells[i], {.face = face, .size = size}, 0);
    double x = page.left() + kColumns[i] * page.width();
    if (i > 0) x -= layoutWidth(cell.get()) / 2;
    showLayout(page.cr(), cell.get(), x, page.y());
  }
  // The cells share one y, and the cursor moves once for the whole row by a fixed step, whatever
  // height the text has.
  page.advance(kRowPt);
}

}  // namespace

void drawGroupSummaryPage(PageCursor& page, const GroupSummary& summary) {
  page.startPage(summary.programVersion);
  cairo_t* cr = page.cr();
  TextLayout title =
      layoutText(cr, summary.programTitle,
                 {.face = Face::SansBold, .size = 19, .align = PANGO_ALIGN_CENTER}, page.width());
  page.place(title.get(), page.left(), 1);
  TextLayout subtitle =
      layoutText(cr, "Сводка по группе",
                 {.face = Face::SansBold, .size = 14, .align = PANGO_ALIGN_CENTER}, page.width());
  page.place(subtitle.get(), page.left(), 8);
  rule(page);
  page.advance(12);

  if (!summary.selection.empty()) line(page, "Отобраны записи " + escapedMarkup(summary.selection));
  line(page, "Всего человек: <b>" + std::to_string(summary.persons) + "</b>");
  std::string sexes = "Мужчин: <b>" + std::to_string(summary.men) + "</b>, женщин: <b>" +
                      std::to_string(summary.women) + "</b>";
  if (summary.sexNotGiven > 0)
    sexes += ", пол не указан: <b>" + std::to_string(summary.sexNotGiven) + "</b>";
  line(page, sexes, 12, 14);

  cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
  tableRow(page, {"Шкала", "Средний балл", "Разброс (σ)", "Мин.–макс.", "Ведущая, чел."},
           Face::Sans, 9.5);
  // Moves back up, so the rule is drawn from 16 pt below the top of the heading row instead of 18.
  page.advance(-2);
  rule(page);
  page.advance(4);
  // Someone tied on several scales counts on each, so this sum can exceed the number of people:
  // ten people, one of them leading on two scales, give 11. The note below the table explains the
  // difference.
  int leaderSum = 0;
  for (const GroupScale& scale : summary.scales) {
    tableRow(page,
             {scale.name, decimalText(scale.mean, "%.2f"), decimalText(scale.spread, "%.2f"),
              std::to_string(scale.lowest) + "–" + std::to_string(scale.highest),
              std::to_string(scale.leaders)},
             Face::Sans, 12);
    leaderSum += scale.leaders;
  }
  page.advance(6);
  std::string tie =
      "Человек, у которого наивысший балл на нескольких шкалах сразу, учтён как ведущий на "
      "каждой из них";
  if (summary.tiedPersons > 0)
    tie += ": таких " + std::to_string(summary.tiedPersons) +
           " чел., поэтому в столбце «Ведущая, " + "чел.» всего " + std::to_string(leaderSum) +
           " при " + std::to_string(summary.persons) + " чел. в группе.";
  else
    tie += "; в этой группе таких нет.";
  TextLayout note =
      layoutText(cr, tie, {.face = Face::Serif, .size = 11.5, .justify = true}, page.width());
  page.place(note.get(), page.left(), 18);

  TextLayout chartTitle =
      layoutText(cr, "Средние баллы группы",
                 {.face = Face::SansBold, .size = 14, .align = PANGO_ALIGN_CENTER}, page.width());
  page.place(chartTitle.get(), page.left(), 8);
  std::vector<std::string> names;
  for (const GroupScale& scale : summary.scales) names.push_back(scale.name);
  // The chart shrinks to fit a narrow page and is centred on a wider one: with 500 pt available it
  // is 420 wide and starts 40 pt in.
  const double width = std::min(kChartWidthPt, page.width());
  drawReportChart(cr, summary.chart, names, page.left() + (page.width() - width) / 2, page.y(),
                  width, ChartValues::OneDecimal);
  page.finishPage();
}
