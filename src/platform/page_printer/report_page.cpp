#include "platform/page_printer/report_page.h"

#include <algorithm>
#include <vector>

#include "platform/page_printer/page_text.h"
#include "platform/page_printer/paragraph_breaks.h"
#include "platform/page_printer/report_chart.h"
#include "platform/page_printer/report_flow.h"
#include "platform/page_printer/typography.h"

namespace {

constexpr double kGrey = 0.4;
constexpr double kChartBesideWidthPt = 265;
constexpr double kChartAloneWidthPt = 440;
constexpr double kRowPt = 14.5;
constexpr double kParagraphGapPt = 2;
constexpr double kHeadingGapPt = 6;
// The person's name over a page the text goes on to, with its rule.
constexpr double kContinuationHeadPt = 26;
// The reading text's one size, on every page of every report.
constexpr double kTextSize = 10.5;
constexpr double kGuideSize = 9;

void grey(cairo_t* cr, double level) {
  cairo_set_source_rgb(cr, level, level, level);
}

void rule(PageCursor& page, double x, double width, double level = kGrey) {
  page.rule(x, width, level);
}

void setTabs(PangoLayout* layout, std::initializer_list<int> stopsPt) {
  PangoTabArray* tabs = pango_tab_array_new(static_cast<int>(stopsPt.size()), TRUE);
  int i = 0;
  for (int stop : stopsPt) pango_tab_array_set_tab(tabs, i++, PANGO_TAB_LEFT, stop);
  pango_layout_set_tabs(layout, tabs);
  pango_tab_array_free(tabs);
}

void drawTitle(PageCursor& page, const PrintedReport& report) {
  cairo_t* cr = page.cr();
  TextLayout title =
      sharedLayout(cr, report.programTitle,
                   {.face = Face::SansBold, .size = 19, .align = PANGO_ALIGN_CENTER}, page.width());
  page.place(title.get(), page.left(), 1);
  grey(cr, kGrey);
  TextLayout subtitle =
      sharedLayout(cr, "Результаты тестирования: профессиональная направленность личности",
                   {.face = Face::Sans, .size = 12, .align = PANGO_ALIGN_CENTER}, page.width());
  page.place(subtitle.get(), page.left(), 8);
  rule(page, page.left(), page.width());
  page.advance(12);
}

// The person: name, date, sex and the leading scales, width wide from x
// at the cursor; the cursor goes under it.
void drawPerson(PageCursor& page, const PrintedReport& report, double x, double width) {
  cairo_t* cr = page.cr();
  grey(cr, kGrey);
  TextLayout label =
      sharedLayout(cr, "Фамилия, имя, отчество", {.face = Face::Sans, .size = 9.5}, width);
  page.place(label.get(), x, 1);
  grey(cr, 0);
  TextLayout name = layoutText(cr, report.personName.empty() ? "—" : report.personName,
                               {.face = Face::SansBold, .size = 15}, width);
  page.place(name.get(), x, 6);
  std::string leading;
  int top = 0, count = 0;
  for (const ReportScale& scale : report.scales)
    if (scale.leading) {
      leading += (leading.empty() ? "" : ", ") + escapedMarkup(scale.name);
      top = scale.score;
      ++count;
    }
  std::string facts = "Дата тестирования: <b>" + escapedMarkup(report.testDate) + "</b>\nПол: <b>" +
                      escapedMarkup(report.sex.empty() ? "не указан" : report.sex) + "</b>\n" +
                      (count > 1 ? "Ведущие шкалы: <b>" : "Ведущая шкала: <b>") + leading +
                      "</b> (" + std::to_string(top) + "\u00A0из\u00A08)";
  TextLayout factsText = layoutText(cr, facts, {.face = Face::Sans, .size = 12}, width, true);
  page.place(factsText.get(), x);
}

// The scores: scale, score 0-8, the mark of a leading scale, each row one
// line of text with tab stops, so it reads and copies as a row.
void drawScores(PageCursor& page, const PrintedReport& report, double x, double width) {
  cairo_t* cr = page.cr();
  const int scoreAt = static_cast<int>(std::min(118.0, width * 0.55));
  grey(cr, kGrey);
  TextLayout head = layoutText(cr, "Шкала\tБалл", {.face = Face::Sans, .size = 9.5}, width);
  setTabs(head.get(), {scoreAt - 4});
  page.place(head.get(), x, 2);
  rule(page, x, width);
  page.advance(3);
  // Dot leaders from each name to its score, so the row reads as one line
  // wherever its text is copied to.
  const TextStyle rowStyle{.face = Face::Sans, .size = 12};
  const double dotWidth = layoutWidth(sharedLayout(cr, " .", rowStyle, 0).get());
  for (const ReportScale& scale : report.scales) {
    std::string name = escapedMarkup(scale.name);
    if (scale.leading) name = "<b>" + name + "</b>";
    const double nameWidth = layoutWidth(sharedLayout(cr, name, rowStyle, 0, true).get());
    const int dots = static_cast<int>((scoreAt - 1 - nameWidth) / dotWidth);
    std::string row = name;
    for (int i = 0; i < dots; ++i) row += " .";
    const std::string score = std::to_string(scale.score);
    row += scale.leading ? "\t<b>" + score + "</b>\t<b>◀ ведущая</b>" : "\t" + score;
    TextLayout line = layoutText(cr, row, rowStyle, 0, true);
    setTabs(line.get(), {scoreAt, scoreAt + 14});
    showLayout(cr, line.get(), x, page.y());
    page.advance(kRowPt);
  }
}

// The chart under its title, width wide from x at the cursor.
void drawChart(PageCursor& page, const PrintedReport& report, double x, double width) {
  cairo_t* cr = page.cr();
  TextLayout title =
      sharedLayout(cr, report.chartTitle,
                   {.face = Face::SansBold, .size = 13, .align = PANGO_ALIGN_CENTER}, width);
  page.place(title.get(), x, 10);
  std::vector<std::string> names;
  for (const ReportScale& scale : report.scales) names.push_back(scale.name);
  page.advance(drawReportChart(cr, report.chart, names, x, page.y(), width, ChartValues::Whole));
}

// The person, the scores and (unless only the text is asked for) the
// chart: with the text, the chart beside the person and the scores; alone,
// under them at a larger size.
void drawHead(PageCursor& page, const PrintedReport& report) {
  const double top = page.y();
  if (report.part == ReportPart::Whole) {
    const double chartWidth = kChartBesideWidthPt, leftWidth = page.width() - chartWidth - 18;
    drawPerson(page, report, page.left(), leftWidth);
    page.advance(10);
    drawScores(page, report, page.left(), leftWidth);
    const double leftBottom = page.y();
    page.advance(top - page.y());
    drawChart(page, report, page.left() + page.width() - chartWidth, chartWidth);
    page.advance(std::max(leftBottom, page.y()) - page.y() + 16);
    return;
  }
  const double half = page.width() / 2;
  drawPerson(page, report, page.left(), half - 10);
  const double leftBottom = page.y();
  page.advance(top - page.y());
  drawScores(page, report, page.left() + half + 10, half - 10);
  page.advance(std::max(leftBottom, page.y()) - page.y() + 20);
  if (report.part == ReportPart::Chart) {
    const double width = std::min(kChartAloneWidthPt, page.width());
    drawChart(page, report, page.left() + (page.width() - width) / 2, width);
    page.advance(16);
  }
}

// The box that tells a reader how to read the result: under its heading
// what each scale stands for, one line each, and beside them the notes on
// the scores, the colours and what the result is not.
void drawReadingGuide(PageCursor& page, const PrintedReport& report) {
  if (report.scaleKinds.empty() && report.readingNotes.empty()) return;
  cairo_t* cr = page.cr();
  constexpr double kPad = 6, kGap = 14;
  const double inner = page.width() - 2 * kPad;
  const double kindsWidth = inner * 0.47, notesWidth = inner - kindsWidth - kGap;
  std::string kinds = "<b>Как читать результат</b>";
  for (size_t s = 0; s < report.scaleKinds.size() && s < report.scales.size(); ++s)
    kinds += "\n<b>" + escapedMarkup(report.scales[s].name) + "</b> — " +
             escapedMarkup(typographic(report.scaleKinds[s]));
  TextLayout kindsText =
      sharedLayout(cr, kinds, {.face = Face::Sans, .size = kGuideSize}, kindsWidth, true);
  std::string notes;
  for (const std::string& note : report.readingNotes)
    notes += (notes.empty() ? "" : "\n") + hyphenated(typographic(note));
  TextLayout notesText = sharedLayout(
      cr, notes, {.face = Face::Sans, .size = kGuideSize, .justify = true}, notesWidth);
  const double height =
      kPad * 2 + std::max(layoutHeight(kindsText.get()), layoutHeight(notesText.get()));
  const double top = page.y();
  cairo_set_source_rgb(cr, 0.955, 0.955, 0.955);
  cairo_rectangle(cr, page.left(), top, page.width(), height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  showLayout(cr, kindsText.get(), page.left() + kPad, top + kPad);
  showLayout(cr, notesText.get(), page.left() + kPad + kindsWidth + kGap, top + kPad);
  page.advance(height + 12);
}

// The text below the head: each section's heading, then its paragraphs, at
// the one reading size; the word that the interpretation was not printed
// where it is missing.
std::vector<TextLayout> layoutSections(PageCursor& page, const PrintedReport& report,
                                       std::vector<bool>& headings) {
  std::vector<TextLayout> blocks;
  if (report.part == ReportPart::Chart) return blocks;
  const TextStyle paragraph{
      .face = Face::Serif, .size = kTextSize, .justify = true, .firstLineIndent = 1.5 * kTextSize};
  if (report.sections.empty() && !report.textMissing.empty()) {
    blocks.push_back(
        layoutText(page.cr(), typographic("Толкование не напечатано: " + report.textMissing + "."),
                   {.face = Face::Serif, .size = kTextSize}, page.width()));
    headings.push_back(false);
  }
  for (const ReportSection& section : report.sections) {
    std::string heading;
    for (const std::string& line : section.heading)
      heading += (heading.empty() ? "" : "\n") + typographic(line);
    blocks.push_back(
        sharedLayout(page.cr(), heading,
                     {.face = Face::SansBold, .size = kTextSize + 1, .align = PANGO_ALIGN_CENTER},
                     page.width()));
    headings.push_back(true);
    for (const std::string& text : section.paragraphs) {
      blocks.push_back(
          sharedLayout(page.cr(), text, paragraph, page.width(), [&](const std::string& raw) {
            return evenlyBroken(page.cr(), hyphenated(typographic(raw)), paragraph, page.width());
          }));
      headings.push_back(false);
    }
  }
  return blocks;
}

std::vector<FlowLine> flowLines(const std::vector<TextLayout>& blocks,
                                const std::vector<bool>& headings) {
  std::vector<FlowLine> lines;
  for (size_t b = 0; b < blocks.size(); ++b) {
    const double gap = headings[b] ? (b == 0 ? 0 : kHeadingGapPt)
                                   : (b > 0 && headings[b - 1] ? kHeadingGapPt : kParagraphGapPt);
    PangoLayoutIter* it = pango_layout_get_iter(blocks[b].get());
    bool first = true;
    do {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(it, nullptr, &logical);
      const double top = static_cast<double>(logical.y) / PANGO_SCALE;
      lines.push_back({pango_layout_iter_get_line_readonly(it),
                       static_cast<double>(logical.x) / PANGO_SCALE,
                       static_cast<double>(logical.height) / PANGO_SCALE,
                       static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE - top,
                       first ? gap : 0, headings[b]});
      first = false;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
  }
  return lines;
}

// A page the text goes on to: the person's name over it.
void continuePage(PageCursor& page, const PrintedReport& report) {
  page.startPage(report.programVersion);
  grey(page.cr(), kGrey);
  TextLayout head = layoutText(page.cr(), report.personName + " — продолжение",
                               {.face = Face::Sans, .size = 10}, page.width());
  page.place(head.get(), page.left(), 4);
  rule(page, page.left(), page.width());
  page.advance(page.top() + kContinuationHeadPt - page.y());
  cairo_set_source_rgb(page.cr(), 0, 0, 0);
}

void drawRemarks(PageCursor& page) {
  cairo_t* cr = page.cr();
  page.advance(page.bottom() - kRemarksPt - page.y());  // at the foot of the page
  TextLayout label =
      sharedLayout(cr, "Замечания консультанта:", {.face = Face::Sans, .size = 11.5}, page.width());
  page.place(label.get(), page.left(), 12);
  rule(page, page.left(), page.width(), 0.55);
  page.advance(11);
  TextLayout signature =
      sharedLayout(cr, "Консультант: ____________________   Подпись: ____________",
                   {.face = Face::Sans, .size = 11.5}, page.width());
  page.place(signature.get(), page.left());
}

// The text below the head and the remarks, planned before the first page
// ends, so every page says how many the person's report has.
void drawTextAndRemarks(PageCursor& page, const PrintedReport& report) {
  std::vector<bool> headings;
  const std::vector<TextLayout> blocks = layoutSections(page, report, headings);
  const std::vector<FlowLine> lines = flowLines(blocks, headings);
  const double nextTop = page.top() + kContinuationHeadPt;
  const FlowPlan plan = planFlow(lines, page.y(), nextTop, page.bottom());
  page.setPartPages(plan.pages);
  cairo_set_source_rgb(page.cr(), 0, 0, 0);
  int onPage = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (; onPage < plan.places[i].page; ++onPage) continuePage(page, report);
    cairo_move_to(page.cr(), page.left() + lines[i].x, plan.places[i].y + lines[i].baseline);
    pango_cairo_show_layout_line(page.cr(), lines[i].line);
  }
  for (; onPage < plan.pages - 1; ++onPage) continuePage(page, report);
  drawRemarks(page);
}

}  // namespace

void drawReportPages(PageCursor& page, const PrintedReport& report) {
  page.beginPart();
  page.startPage(report.programVersion);
  drawTitle(page, report);
  drawHead(page, report);
  drawReadingGuide(page, report);
  drawTextAndRemarks(page, report);
  page.finishPage();
}
