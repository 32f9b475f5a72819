#include "platform/page_printer/report_page.h"

#include <algorithm>
#include <vector>

#include "platform/page_printer/page_text.h"
#include "platform/page_printer/report_chart.h"

namespace {

constexpr double kGrey = 0.4;
constexpr double kChartBesideWidthPt = 265;
constexpr double kChartAloneWidthPt = 440;
constexpr double kRowPt = 15.5;
constexpr double kParagraphGapPt = 2;
constexpr double kRemarksPt = 62;  // the remarks block, label to signature
// The reading text's sizes, tried in turn until the text fits the page.
constexpr double kTextSizes[] = {11.5, 11, 10.5, 10, 9.5, 9};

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
      layoutText(cr, report.programTitle,
                 {.face = Face::SansBold, .size = 19, .align = PANGO_ALIGN_CENTER}, page.width());
  page.place(title.get(), page.left(), 1);
  grey(cr, kGrey);
  TextLayout subtitle =
      layoutText(cr, "Результаты тестирования: профессиональная направленность личности",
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
  TextLayout label = layoutText(cr, "Фамилия, имя", {.face = Face::Sans, .size = 9.5}, width);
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
                      "</b> (" + std::to_string(top) + " из 8)";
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
  const double dotWidth = layoutWidth(layoutText(cr, " .", rowStyle, 0).get());
  for (const ReportScale& scale : report.scales) {
    std::string name = escapedMarkup(scale.name);
    if (scale.leading) name = "<b>" + name + "</b>";
    const double nameWidth = layoutWidth(layoutText(cr, name, rowStyle, 0, true).get());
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
      layoutText(cr, report.chartTitle,
                 {.face = Face::SansBold, .size = 13, .align = PANGO_ALIGN_CENTER}, width);
  page.place(title.get(), x, 6);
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

// The interpretation's layouts at one size: each section's heading, then
// its paragraphs.
struct TextBlock {
  TextLayout layout;
  bool heading;
};

std::vector<TextBlock> layoutSections(PageCursor& page, const PrintedReport& report, double size) {
  std::vector<TextBlock> blocks;
  for (const ReportSection& section : report.sections) {
    std::string heading;
    for (const std::string& line : section.heading) heading += (heading.empty() ? "" : "\n") + line;
    blocks.push_back(
        {layoutText(page.cr(), heading,
                    {.face = Face::SansBold, .size = size + 1, .align = PANGO_ALIGN_CENTER},
                    page.width()),
         true});
    for (const std::string& paragraph : section.paragraphs)
      blocks.push_back(
          {layoutText(
               page.cr(), paragraph,
               {.face = Face::Serif, .size = size, .justify = true, .firstLineIndent = 1.5 * size},
               page.width()),
           false});
  }
  return blocks;
}

double blocksHeight(const std::vector<TextBlock>& blocks) {
  double h = 0;
  for (const TextBlock& b : blocks)
    h += layoutHeight(b.layout.get()) + (b.heading ? 6 : 0) + kParagraphGapPt;
  return h;
}

// A page the text goes on to: the person's name over it.
void continuePage(PageCursor& page, const PrintedReport& report) {
  page.startPage(report.programVersion);
  grey(page.cr(), kGrey);
  TextLayout head = layoutText(page.cr(), report.personName + " — продолжение",
                               {.face = Face::Sans, .size = 10}, page.width());
  page.place(head.get(), page.left(), 4);
  rule(page, page.left(), page.width());
  page.advance(10);
}

// A layout line by line, going on to a new page where the room ends.
void flow(PageCursor& page, const PrintedReport& report, PangoLayout* layout) {
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  double shift = 0;  // the layout's height already on earlier pages
  const double start = page.y();
  double top = start;
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(it, nullptr, &logical);
    const double lineTop = static_cast<double>(logical.y) / PANGO_SCALE;
    const double lineHeight = static_cast<double>(logical.height) / PANGO_SCALE;
    if (top + lineTop - shift + lineHeight > page.y() + page.room()) {
      continuePage(page, report);
      top = page.y();
      shift = lineTop;
    }
    const double baseline = static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
    cairo_move_to(page.cr(), page.left() + static_cast<double>(logical.x) / PANGO_SCALE,
                  top + baseline - shift);
    pango_cairo_show_layout_line(page.cr(), pango_layout_iter_get_line_readonly(it));
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  page.advance(top + layoutHeight(layout) - shift - page.y());
}

void drawText(PageCursor& page, const PrintedReport& report) {
  if (report.sections.empty()) return;
  std::vector<TextBlock> blocks;
  for (double size : kTextSizes) {
    blocks = layoutSections(page, report, size);
    if (blocksHeight(blocks) + kRemarksPt <= page.room()) break;
  }
  if (blocksHeight(blocks) + kRemarksPt > page.room())
    blocks = layoutSections(page, report, kTextSizes[0]);  // two pages: the size to read
  cairo_set_source_rgb(page.cr(), 0, 0, 0);
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].heading) {
      // A heading stays with the first lines of its text.
      double keep = layoutHeight(blocks[i].layout.get()) + 40;
      if (keep > page.room()) continuePage(page, report);
      page.advance(i == 0 ? 0 : 6);
    }
    flow(page, report, blocks[i].layout.get());
    page.advance(blocks[i].heading ? 6 : kParagraphGapPt);
  }
}

void drawRemarks(PageCursor& page, const PrintedReport& report) {
  if (page.room() < kRemarksPt) continuePage(page, report);
  cairo_t* cr = page.cr();
  page.advance(std::max(10.0, page.room() - kRemarksPt));  // at the foot of the page
  TextLayout label =
      layoutText(cr, "Замечания консультанта:", {.face = Face::Sans, .size = 11.5}, page.width());
  page.place(label.get(), page.left(), 16);
  rule(page, page.left(), page.width(), 0.55);
  page.advance(14);
  TextLayout signature = layoutText(cr, "Консультант: ____________________   Подпись: ____________",
                                    {.face = Face::Sans, .size = 11.5}, page.width());
  page.place(signature.get(), page.left());
}

}  // namespace

void drawReportPages(PageCursor& page, const PrintedReport& report) {
  page.startPage(report.programVersion);
  drawTitle(page, report);
  drawHead(page, report);
  if (report.part != ReportPart::Chart) drawText(page, report);
  drawRemarks(page, report);
  page.finishPage();
}
