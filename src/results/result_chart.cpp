/*
 * Turns the five scores, or a group's five means, into a ReportChart made of lines, labels and
 * column blocks, and paints the one for the result in hand. The describe functions only fill in
 * data, so they need no graphics mode. drawResultChart switches the mode on, then hands the
 * description to drawChart, and returns with graphics mode still on. Positions are pixels with y
 * growing downwards, so a taller column has a smaller top.
 */
#include "results/result_chart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "model/scoring.h"
#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/text/cp866.h"
#include "tui/no_data_notice.h"

namespace {

constexpr int kAxisY = 310;
constexpr int kAxisX = 30;
constexpr int kPointHeight = 30;  // one score point, one block
constexpr int kColumnPitch = 120;
constexpr int kBlockDepth = 8;
constexpr int kTextCols = 80;  // 8-pixel characters across the screen

// "Ф.И.О.   " and the name, centred on the screen. Only a damaged results
// file can hold a name too long for the screen's width; it is cut there.
void drawNameLine() {
  std::string text = "Ф.И.О.   "_cp866;
  if (CurrentTest.personName) text += CurrentTest.personName->c_str();
  // CP866 keeps one byte per character, so the byte count is also the width in characters.
  if (text.size() > kTextCols) text.resize(kTextCols);
  int length = static_cast<int>(text.size());
  // Half of an 8-pixel character is 4 pixels: 20 characters start at 320 - 80 = 240, and a full 80
  // start at 0.
  outtextxy(320 - 4 * length, 35, text.c_str());
}

// The axes, the scale marks 0..8 and the legend, the same for every chart.
ReportChart chartFrame() {
  ReportChart chart;
  chart.background = BLACK;
  chart.outlineColour = LIGHTCYAN;
  chart.depth = kBlockDepth;
  chart.axisY = kAxisY;
  chart.pointHeight = kPointHeight;
  chart.lines.push_back({kAxisX, kAxisY, 640, kAxisY, YELLOW});
  chart.lines.push_back({kAxisX, kAxisY, kAxisX, 50, YELLOW});
  // Marks stand 30 pixels apart, from y = 310 for 0 up to y = 70 for 8, which stays below the axis
  // top at 50.
  for (int n = 0; n <= 8; ++n) {
    chart.lines.push_back(
        {kAxisX - 3, kAxisY - kPointHeight * n, kAxisX, kAxisY - kPointHeight * n, YELLOW});
    chart.labels.push_back(
        {ChartLabel::Tick, 16, kAxisY - 5 - kPointHeight * n, YELLOW, std::to_string(n)});
  }
  // Label texts stay in UTF-8 in the description; drawChart converts them when it draws.
  chart.labels.push_back({ChartLabel::Legend, 56, 320, LIGHTGREEN,
                          "Природа        Техника        Человек        Знаковая       Художест."});
  chart.labels.push_back({ChartLabel::Legend, 420, 330, LIGHTGREEN, "система         образ"});
  return chart;
}

// The fill of a column: the highest value's (every tied one's), else the
// lowest's, else the others'. With all values equal every column is highest.
void fillColumn(ChartColumn& column, double highest, double lowest) {
  // Exact comparison of doubles works here because both extremes are copies of column values, not
  // results of further arithmetic.
  if (column.value == highest) {
    column.fillPattern = LTBKSLASH_FILL;
    column.fillColour = LIGHTRED;
  } else if (column.value == lowest) {
    column.fillPattern = LTBKSLASH_FILL;
    column.fillColour = BLUE;
  } else {
    column.fillPattern = CLOSE_DOT_FILL;
    column.fillColour = LIGHTGRAY;
  }
}

int columnLeft(int scale) {
  // Columns are 30 pixels wide: scale 0 spans 65..95 and scale 4 spans 545..575, leaving room for
  // the 8-pixel depth.
  return 65 + kColumnPitch * scale;
}
int columnRight(int scale) {
  return 95 + kColumnPitch * scale;
}

void drawChart(const ReportChart& chart) {
  // Replaces the large title font; the name line drawn afterwards also counts on these 8-pixel
  // characters.
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 0);
  for (const ChartLine& l : chart.lines) {
    setcolor(l.colour);
    line(l.x1, l.y1, l.x2, l.y2);
  }
  for (const ChartLabel& label : chart.labels) {
    setcolor(label.colour);
    outtextxy(label.x, label.y, utf8ToCp866Lossy(label.text).c_str());
  }
  // bar3d outlines in the current colour, so this must follow the labels, which change it.
  setcolor(chart.outlineColour);
  for (const ChartColumn& column : chart.columns) {
    setfillstyle(column.fillPattern, column.fillColour);
    for (const ChartBlock& b : column.blocks)
      bar3d(b.left, b.top, b.right, b.bottom, chart.depth, 1);
  }
}

}  // namespace

ReportChart describeResultChart(const std::array<uint8_t, kScaleCount>& scores) {
  ReportChart chart = chartFrame();
  const uint8_t highest = *std::max_element(scores.begin(), scores.end());
  const uint8_t lowest = *std::min_element(scores.begin(), scores.end());
  for (int s = 0; s < kScaleCount; ++s) {
    ChartColumn column{.scale = s, .value = static_cast<double>(scores[s])};
    fillColumn(column, highest, lowest);
    // A zero score has no blocks, so a 3-pixel slab marks its place.
    if (scores[s] == 0)
      column.blocks.push_back({columnLeft(s), kAxisY - 3, columnRight(s), kAxisY});
    // Blocks stack upwards from the axis: a score of 3 gives tops at 280, 250 and 220.
    for (int j = 0; j < scores[s]; ++j)
      column.blocks.push_back({columnLeft(s), kAxisY - kPointHeight * (j + 1), columnRight(s),
                               kAxisY - kPointHeight * j});
    chart.columns.push_back(std::move(column));
  }
  return chart;
}

ReportChart describeGroupChart(const std::array<double, kScaleCount>& means) {
  ReportChart chart = chartFrame();
  const double highest = *std::max_element(means.begin(), means.end());
  const double lowest = *std::min_element(means.begin(), means.end());
  for (int s = 0; s < kScaleCount; ++s) {
    ChartColumn column{.scale = s, .value = means[s]};
    fillColumn(column, highest, lowest);
    // A mean under a tenth of a point still shows as the flat slab.
    int height = std::max(3, static_cast<int>(std::lround(means[s] * kPointHeight)));
    // One block serves the whole mean, since it may be fractional: 4.25 gives 127.5, rounded to
    // 128, so the top is at 182.
    column.blocks.push_back({columnLeft(s), kAxisY - height, columnRight(s), kAxisY});
    chart.columns.push_back(std::move(column));
  }
  return chart;
}

int drawResultChart() {
  if (CurrentTest.status == ResultStatus::None) {
    showNoDataNotice();
    return 0;
  }
  int driver = VGA, mode = VGAHI;
  initgraph(&driver, &mode, "");
  findScoreExtremes();
  setbkcolor(BLACK);

  settextstyle(BOLD_FONT, HORIZ_DIR, 3);
  outtextxy(80, 0, utf8ToCp866Lossy(kResultChartTitle).c_str());

  ReportChart chart = describeResultChart(CurrentTest.scores);
  drawChart(chart);
  setcolor(YELLOW);
  outtextxy(10, 470, "Для продолжения нажмите любую клавишу ..."_cp866);
  // Drawn last, in the yellow and the plain font already set.
  drawNameLine();
  return 1;
}
