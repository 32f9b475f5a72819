#include "platform/page_printer/report_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "platform/graphics/fill_patterns.h"
#include "platform/graphics/vga_palette.h"
#include "platform/page_printer/page_text.h"

namespace {

// The part of the 640x480 screen the page shows: from above the tallest
// column and the vertical axis's end down to the axis's scale names.
constexpr double kTopPx = 40;
constexpr double kAxisBottomPx = 318;
// Under the axis: the scales' names, two lines of the page's type.
constexpr double kNamesPt = 26;
// Lines, marks and outlines on paper: the screen's light colours on black
// would hardly show on white.
constexpr double kInk = 0.15;
constexpr double kValueSize = 10.5;
constexpr int kHighestScore = 8;

void setVga(cairo_t* cr, uint8_t colour) {
  const Rgb& c = kVgaPalette[colour & 15];
  cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// A fill pattern's tile as vectors: one 8x8 tile of the pattern's set
// pixels in colour, the rest left to the paper.
cairo_surface_t* fillTile(uint8_t pattern, uint8_t colour) {
  cairo_rectangle_t tile{0, 0, 8, 8};
  cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &tile);
  cairo_t* cr = cairo_create(surface);
  setVga(cr, colour);
  const FillRows& rows = fillRows(pattern);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8;) {
      if (!(rows[y] & (0x80 >> x))) {
        ++x;
        continue;
      }
      int run = x;
      while (run < 8 && (rows[y] & (0x80 >> run))) ++run;
      cairo_rectangle(cr, x, y, run - x, 1);
      x = run;
    }
  cairo_fill(cr);
  cairo_destroy(cr);
  return surface;
}

// The tiles a document's charts fill with, each made once and kept with the
// document's surface: the PDF then holds each tile once, whatever the pages.
struct Tiles {
  std::map<std::pair<uint8_t, uint8_t>, cairo_surface_t*> made;
  ~Tiles() {
    for (auto& [key, tile] : made) cairo_surface_destroy(tile);
  }
};

const cairo_user_data_key_t kTilesKey{};

// A fill pattern repeated from the screen's origin, as the screen anchors it.
cairo_pattern_t* fillPattern(cairo_t* cr, uint8_t pattern, uint8_t colour) {
  cairo_surface_t* target = cairo_get_target(cr);
  auto* tiles = static_cast<Tiles*>(cairo_surface_get_user_data(target, &kTilesKey));
  if (!tiles) {
    tiles = new Tiles;
    cairo_surface_set_user_data(target, &kTilesKey, tiles,
                                [](void* kept) { delete static_cast<Tiles*>(kept); });
  }
  cairo_surface_t*& tile = tiles->made[{pattern, colour}];
  if (!tile) tile = fillTile(pattern, colour);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
  return p;
}

// The columns' blocks in chart pixels, as the screen draws them block on
// block: the front faces filled, then every face outlined. The fronts of one
// fill pattern and colour are one fill, so a page holds a pattern for each
// fill, not one for each block; of a block under another only what the one
// on it leaves in view is outlined: its front, its side and the edge of its
// top face beside the block on it.
void drawColumns(cairo_t* cr, const ReportChart& chart, double line) {
  std::map<std::pair<uint8_t, uint8_t>, std::vector<const ChartBlock*>> fills;
  for (const ChartColumn& column : chart.columns)
    for (const ChartBlock& b : column.blocks)
      fills[{column.fillPattern, column.fillColour}].push_back(&b);
  for (const auto& [fill, blocks] : fills) {
    for (const ChartBlock* b : blocks)
      cairo_rectangle(cr, b->left, b->top, b->right + 1 - b->left, b->bottom + 1 - b->top);
    cairo_pattern_t* pattern = fillPattern(cr, fill.first, fill.second);
    cairo_set_source(cr, pattern);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
  }
  const int d = chart.depth;
  for (const ChartColumn& column : chart.columns)
    for (size_t i = 0; i < column.blocks.size(); ++i) {
      const ChartBlock& b = column.blocks[i];
      const double l = b.left, t = b.top, r = b.right + 1, bt = b.bottom + 1;
      cairo_rectangle(cr, l, t, r - l, bt - t);
      cairo_move_to(cr, r + d, t - d);
      cairo_line_to(cr, r + d, bt - d);
      cairo_line_to(cr, r, bt);
      if (i + 1 < column.blocks.size()) {
        cairo_move_to(cr, r, t - d);
      } else {
        cairo_move_to(cr, l, t);
        cairo_line_to(cr, l + d, t - d);
      }
      cairo_line_to(cr, r + d, t - d);
      cairo_line_to(cr, r, t);
    }
  cairo_set_source_rgb(cr, kInk, kInk, kInk);
  cairo_set_line_width(cr, line);
  cairo_stroke(cr);
}

std::string valueText(double value, ChartValues values) {
  return decimalText(value, values == ChartValues::Whole ? "%.0f" : "%.1f");
}

// The highest a column of the chart reaches: the top of a column of the
// highest score, its top face included.
double highestTop(const ReportChart& chart) {
  return chart.axisY - kHighestScore * chart.pointHeight - chart.depth;
}

// The height the chart takes widthPt wide, names included.
double chartHeight(double widthPt) {
  return (kAxisBottomPx - kTopPx) * widthPt / 640 + kNamesPt;
}

}  // namespace

double drawReportChart(cairo_t* cr, const ReportChart& chart, const std::vector<std::string>& names,
                       double x, double y, double widthPt, ChartValues values) {
  const double scale = widthPt / chart.width;
  const double line = 0.6 / scale;  // 0.6 pt whatever the size
  cairo_save(cr);
  cairo_translate(cr, x, y - kTopPx * scale);
  cairo_scale(cr, scale, scale);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  cairo_set_source_rgb(cr, kInk, kInk, kInk);
  cairo_set_line_width(cr, line);
  for (const ChartLine& l : chart.lines) {
    cairo_move_to(cr, l.x1 + 0.5, l.y1 + 0.5);
    cairo_line_to(cr, std::min(l.x2, chart.width - 1) + 0.5, l.y2 + 0.5);
  }
  cairo_stroke(cr);
  // A column taller than the scale (only a record no test can give holds
  // such a score) is cut where the scale ends, under the chart's title.
  const double columnsTop = highestTop(chart);
  cairo_save(cr);
  cairo_rectangle(cr, 0, columnsTop - 1, chart.width, chart.height);
  cairo_clip(cr);
  drawColumns(cr, chart, line);
  cairo_restore(cr);
  cairo_restore(cr);

  // Text in page points, placed by the chart's pixels.
  auto pageX = [&](double px) { return x + px * scale; };
  auto pageY = [&](double py) { return y + (py - kTopPx) * scale; };
  cairo_set_source_rgb(cr, kInk, kInk, kInk);
  for (const ChartLabel& label : chart.labels) {
    if (label.kind != ChartLabel::Tick) continue;
    TextLayout text = sharedLayout(cr, label.text, {.face = Face::Sans, .size = 9}, 0);
    showLayout(cr, text.get(), pageX(label.x + 8) - layoutWidth(text.get()),
               pageY(label.y + 4) - layoutHeight(text.get()) / 2);
  }
  const double pitch = chart.columns.size() > 1 ? chart.columns[1].blocks.front().left -
                                                      chart.columns[0].blocks.front().left
                                                : 120;
  // The names fit their column's width on a small chart too.
  const double nameSize = std::clamp(widthPt / 30, 8.5, 10.5);
  for (const ChartColumn& column : chart.columns) {
    const ChartBlock& base = column.blocks.front();
    const double centre = (base.left + base.right + 1 + chart.depth) / 2.0;
    const double top = std::max<double>(column.blocks.back().top - chart.depth, columnsTop);
    TextLayout value = sharedLayout(cr, valueText(column.value, values),
                                    {.face = Face::SansBold, .size = kValueSize}, 0);
    showLayout(cr, value.get(), pageX(centre) - layoutWidth(value.get()) / 2,
               pageY(top - 2) - layoutHeight(value.get()));
    if (static_cast<size_t>(column.scale) < names.size()) {
      TextLayout name = sharedLayout(
          cr, names[column.scale],
          {.face = Face::Sans, .size = nameSize, .align = PANGO_ALIGN_CENTER}, (pitch - 6) * scale);
      showLayout(cr, name.get(), pageX(centre - (pitch - 6) / 2), pageY(chart.axisY + 5));
    }
  }
  return chartHeight(widthPt);
}
