/*
 * Draws a group's figures on one page and its people on the pages after it. drawGroupSummaryPage
 * counts the pages first, opens a numbered part, then works down the sheet through the shared
 * PageCursor. Blocks set with place move the cursor themselves; table and roster cells leave it
 * where it is, so that a row shares one line, and the row's function advances once at the end.
 * drawRoster then starts a new sheet for each batch of persons. The cairo colour is shared state
 * too: grey set for column heads lasts until a later step sets black again.
 */
#include "platform/page_printer/group_summary_page.h"

#include <algorithm>
#include <cstdio>

#include "platform/page_printer/page_text.h"
#include "platform/page_printer/report_chart.h"

namespace {

constexpr double kGrey = 0.4;
constexpr double kRowPt = 18;
constexpr double kChartWidthPt = 420;
// A fixed count, not measured while drawing: 30 lines at a pitch of 22 take 660 points below the
// roster's head. Raising either number needs that much more room above the footer.
constexpr int kRosterLinesPerPage = 30;
constexpr double kRosterPitchPt = 22;  // a line's room, two lines of its type
constexpr double kRosterSize = 9;
// The roster's columns, in points from the left: the number, the name, the
// date, the sex, the five scores, the leading scales.
constexpr double kRosterNumberEnd = 22, kRosterName = 28, kRosterDate = 182, kRosterSex = 238,
                 kRosterScores = 288, kRosterScorePitch = 19, kRosterLeading = 388;
// Matched by index with the summary's scales and each person's scores, so all three must keep the
// same order.
constexpr const char* kScaleLetters[] = {"П", "Т", "Ч", "З", "Х"};

// The text is read as markup, so callers pass data through escapedMarkup: a raw & or < would not
// parse.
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
  // Fractions of the text width, so the table follows the paper. On a width of 480 the second
  // column is centred at 0.42 * 480 = 201.6 points from the left; cells past the fifth are not
  // drawn.
  static constexpr double kColumns[] = {0, 0.42, 0.57, 0.72, 0.88};
  for (size_t i = 0; i < cells.size() && i < std::size(kColumns); ++i) {
    TextLayout cell = layoutText(page.cr(), cells[i], {.face = face, .size = size}, 0);
    double x = page.left() + kColumns[i] * page.width();
    if (i > 0) x -= layoutWidth(cell.get()) / 2;
    showLayout(page.cr(), cell.get(), x, page.y());
  }
  page.advance(kRowPt);
}

// Leaves the cursor alone, so a whole row can be set side by side; the caller advances after its
// last cell.
void cell(PageCursor& page, const std::string& markup, double x, double width,
          PangoAlignment align = PANGO_ALIGN_LEFT) {
  // Shared: the column heads come again on every roster page, the scores,
  // sexes and dates on line after line.
  TextLayout text = sharedLayout(
      page.cr(), markup, {.face = Face::Sans, .size = kRosterSize, .align = align}, width, true);
  showLayout(page.cr(), text.get(), page.left() + x, page.y());
}

// The scales a roster line leads on (its scores equal to top), by name; all
// five said so.
std::string leadingOf(const RosterLine& person, int top, const GroupSummary& summary) {
  std::string names;
  int count = 0;
  // With scores 12, 9, 12, 7, 5 and top 12 the first and third scales match, and their names are
  // joined by a comma. The second bound keeps the index inside scales when fewer than five are
  // given.
  for (size_t s = 0; s < person.scores.size() && s < summary.scales.size(); ++s)
    if (person.scores[s] == top) {
      names += (names.empty() ? "" : ", ") + summary.scales[s].name;
      ++count;
    }
  return count == static_cast<int>(person.scores.size()) ? "все пять поровну" : names;
}

void rosterHead(PageCursor& page, const GroupSummary& summary, int from) {
  TextLayout heading =
      sharedLayout(page.cr(), "Список группы" + std::string(from > 0 ? " (продолжение)" : ""),
                   {.face = Face::SansBold, .size = 13}, page.width());
  page.place(heading.get(), page.left(), 4);
  std::string legend;
  // Builds pairs of letter and scale name. The no-break space keeps a letter on the same line as
  // its dash when the legend wraps.
  for (size_t s = 0; s < summary.scales.size() && s < std::size(kScaleLetters); ++s)
    legend += (legend.empty() ? "" : ", ") + std::string(kScaleLetters[s]) + "\u00A0— " +
              summary.scales[s].name;
  TextLayout legendText = sharedLayout(page.cr(), "Баллы по шкалам: " + legend + ".",
                                       {.face = Face::Sans, .size = kRosterSize}, page.width());
  page.place(legendText.get(), page.left(), 10);
  cairo_set_source_rgb(page.cr(), kGrey, kGrey, kGrey);
  cell(page, "№", 0, kRosterNumberEnd, PANGO_ALIGN_RIGHT);
  cell(page, "Фамилия, имя, отчество", kRosterName, kRosterDate - kRosterName - 6);
  cell(page, "Дата", kRosterDate, kRosterSex - kRosterDate);
  cell(page, "Пол", kRosterSex, kRosterScores - kRosterSex);
  // Five columns of 19 points from 288 end at 383, which leaves 5 points before the leading scales
  // at 388.
  for (size_t s = 0; s < std::size(kScaleLetters); ++s)
    cell(page, kScaleLetters[s], kRosterScores + s * kRosterScorePitch, kRosterScorePitch,
         PANGO_ALIGN_CENTER);
  cell(page, "Ведущие шкалы", kRosterLeading, page.width() - kRosterLeading);
  page.advance(14);
  rule(page);
  page.advance(5);
  cairo_set_source_rgb(page.cr(), 0, 0, 0);
}

void rosterLine(PageCursor& page, const GroupSummary& summary, int index) {
  const RosterLine person = summary.rosterLine(index);
  cell(page, std::to_string(index + 1), 0, kRosterNumberEnd, PANGO_ALIGN_RIGHT);
  cell(page, escapedMarkup(person.name.empty() ? "—" : person.name), kRosterName,
       kRosterDate - kRosterName - 6);
  cell(page, escapedMarkup(person.date), kRosterDate, kRosterSex - kRosterDate);
  cell(page, escapedMarkup(person.sex.empty() ? "не указан" : person.sex), kRosterSex,
       kRosterScores - kRosterSex);
  // The array has a fixed size of five, so there is a largest element to dereference. Each score
  // equal to it is set bold, and leadingOf names the same scales.
  const int top = *std::max_element(person.scores.begin(), person.scores.end());
  for (size_t s = 0; s < person.scores.size(); ++s) {
    const std::string score = std::to_string(person.scores[s]);
    cell(page, person.scores[s] == top ? "<b>" + score + "</b>" : score,
         kRosterScores + s * kRosterScorePitch, kRosterScorePitch, PANGO_ALIGN_CENTER);
  }
  cell(page, escapedMarkup(leadingOf(person, top, summary)), kRosterLeading,
       page.width() - kRosterLeading);
  page.advance(kRosterPitchPt);
}

void drawRoster(PageCursor& page, const GroupSummary& summary) {
  // An empty function means no roster; drawGroupSummaryPage counts 0 roster pages on the same
  // test, and the two must agree for the footer's total to hold.
  if (!summary.rosterLine) return;
  // For 61 persons the pages start at 0, 30 and 60, and the last holds one line. With no persons
  // no page is started.
  for (int from = 0; from < summary.persons; from += kRosterLinesPerPage) {
    page.startPage(summary.programVersion);
    rosterHead(page, summary, from);
    for (int i = from; i < std::min(summary.persons, from + kRosterLinesPerPage); ++i)
      rosterLine(page, summary, i);
  }
}

}  // namespace

// The page count is rounded up: 61 persons give (61 + 29) / 30 = 3 roster pages, 30 give 1, and 0
// give 0. It must match the loop in drawRoster, since each footer prints the total.
void drawGroupSummaryPage(PageCursor& page, const GroupSummary& summary) {
  const int rosterPages =
      summary.rosterLine ? (summary.persons + kRosterLinesPerPage - 1) / kRosterLinesPerPage : 0;
  // Comes before startPage: it finishes any page still open under the old part's numbering, then
  // restarts the count.
  page.beginPart(1 + rosterPages);
  page.startPage(summary.programVersion);
  cairo_t* cr = page.cr();
  TextLayout title =
      layoutText(cr, summary.programTitle,
                 {.face = Face::SansBold, .size = 19, .align = PANGO_ALIGN_CENTER}, page.width());
  page.place(title.get(), page.left(), 1);
  TextLayout subtitle =
      layoutText(cr, "Сводка по группе",
                 {.face = Face::SansBold, .size = 14, .align = PANGO_ALIGN_CENTER}, page.width());
  // The wide gap belongs above the rule, so it moves to the group's name when there is one.
  page.place(subtitle.get(), page.left(), summary.title.empty() ? 8 : 2);
  if (!summary.title.empty()) {
    TextLayout group =
        layoutText(cr, summary.title, {.face = Face::Sans, .size = 14, .align = PANGO_ALIGN_CENTER},
                   page.width());
    page.place(group.get(), page.left(), 8);
  }
  rule(page);
  page.advance(12);

  if (!summary.selection.empty()) line(page, "Отобраны записи " + escapedMarkup(summary.selection));
  // Both cases share the closing tag at the end: one day gives a single bold date, two days close
  // the first and open the second around the dash.
  if (!summary.firstDate.empty())
    line(page, "Даты тестирования: <b>" + escapedMarkup(summary.firstDate) +
                   (summary.lastDate == summary.firstDate
                        ? ""
                        : "</b> — <b>" + escapedMarkup(summary.lastDate)) +
                   "</b>");
  line(page, "Всего человек: <b>" + std::to_string(summary.persons) + "</b>");
  // The sexes as the program names them when it asks.
  std::string sexes = "Пол: мужской — <b>" + std::to_string(summary.men) + "</b>, женский — <b>" +
                      std::to_string(summary.women) + "</b>";
  if (summary.sexNotGiven > 0)
    sexes += ", не указан — <b>" + std::to_string(summary.sexNotGiven) + "</b>";
  line(page, sexes, 12, 14);

  // Only the column heads are grey; the rule below them sets the colour back to black for the
  // rows.
  cairo_set_source_rgb(cr, kGrey, kGrey, kGrey);
  tableRow(page, {"Шкала", "Средний балл", "Разброс (σ)", "Мин.–макс.", "Ведущая, чел."},
           Face::Sans, 9.5);
  // Draws the rule closer to the heads: 18 - 2 + 4 puts the first row 20 points below them.
  page.advance(-2);
  rule(page);
  page.advance(4);
  // Exceeds the number of persons when there are ties: 10 persons, two of them leading on two
  // scales each, give 12. The note below explains the difference.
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
  // On a text width of 480 the chart keeps 420 and starts 30 points in; on a narrower page it
  // takes the full width.
  const double width = std::min(kChartWidthPt, page.width());
  // The chart gets a position, not the cursor, so y still stands at its top afterwards. Anything
  // added below it on this page would have to advance first.
  drawReportChart(cr, summary.chart, names, page.left() + (page.width() - width) / 2, page.y(),
                  width, ChartValues::OneDecimal);
  // The first roster page finishes the summary page through startPage; the finishPage after this
  // closes whichever page is last.
  drawRoster(page, summary);
  page.finishPage();
}
