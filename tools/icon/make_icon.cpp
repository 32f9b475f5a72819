// Draws the program's icon from its own chart: the chart's five columns of a
// result, as tall as their scores and in the chart's colours, standing on a
// bold base line on a light rounded square. The strokes are whole pixels at
// every size, so that the columns stay apart and sharp down to 32 pixels.
//
//   make_icon SIZE OUTPUT.png

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/vga_palette.h"
#include "results/result_chart.h"

namespace {

// A result that shows every kind of column: the leading scale, the lowest
// and those between.
constexpr std::array<uint8_t, kScaleCount> kScores = {6, 3, 8, 1, 5};
constexpr double kAxisTop = 8;  // the chart's highest score mark

constexpr uint8_t kGround = WHITE;
constexpr uint8_t kStroke = BLACK;

// The chart's columns are light grey between the leading and the lowest on
// its black screen; on the light ground those are cyan.
uint8_t iconFill(uint8_t chartFill) {
  return chartFill == LIGHTGRAY ? static_cast<uint8_t>(CYAN) : chartFill;
}

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
};

Rgba opaque(uint8_t colour) {
  const Rgb& c = kVgaPalette[colour];
  return {c.r, c.g, c.b, 255};
}

class Canvas {
 public:
  explicit Canvas(int size) : size_(size), pixels_(static_cast<size_t>(size) * size) {}
  int size() const { return size_; }
  Rgba& at(int x, int y) { return pixels_[static_cast<size_t>(y) * size_ + x]; }
  void fill(int left, int top, int right, int bottom, uint8_t colour) {
    for (int y = std::max(top, 0); y < std::min(bottom, size_); ++y)
      for (int x = std::max(left, 0); x < std::min(right, size_); ++x) at(x, y) = opaque(colour);
  }
  bool writePng(const char* path) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = static_cast<png_uint_32>(size_);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path, 0, pixels_.data(), 0, nullptr) != 0;
  }

 private:
  int size_;
  std::vector<Rgba> pixels_;
};

// Whether (x, y) lies in the square [lo, hi) with corners rounded to radius r.
bool inRoundedSquare(double x, double y, double lo, double hi, double r) {
  if (x < lo || y < lo || x >= hi || y >= hi) return false;
  double cx = std::clamp(x, lo + r, hi - r), cy = std::clamp(y, lo + r, hi - r);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// The ground with its outline; the corners' pixels are shaded by how much of
// them the square covers, sampled 4x4.
void drawGround(Canvas& canvas, int margin, int outline) {
  const double lo = margin, hi = canvas.size() - margin, radius = canvas.size() * 0.16;
  for (int y = 0; y < canvas.size(); ++y)
    for (int x = 0; x < canvas.size(); ++x) {
      int outer = 0, inner = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
          outer += inRoundedSquare(px, py, lo, hi, radius);
          inner += inRoundedSquare(px, py, lo + outline, hi - outline, radius - outline);
        }
      if (outer == 0) continue;
      const Rgb &ground = kVgaPalette[kGround], &stroke = kVgaPalette[kStroke];
      auto mix = [&](uint8_t g, uint8_t s) {
        return static_cast<uint8_t>((g * inner + s * (outer - inner) + outer / 2) / outer);
      };
      canvas.at(x, y) = {mix(ground.r, stroke.r), mix(ground.g, stroke.g), mix(ground.b, stroke.b),
                         static_cast<uint8_t>((255 * outer + 8) / 16)};
    }
}

void drawIcon(Canvas& canvas) {
  const int size = canvas.size();
  auto part = [size](double share, int least) {
    return std::max(least, static_cast<int>(std::lround(size * share)));
  };
  const int margin = part(1.0 / 24, 1), outline = part(1.0 / 32, 1);
  const int base = part(1.0 / 16, 2);                   // the base line's thickness
  const int gap = part(1.0 / 40, 1);                    // between two columns
  const int edge = size >= 48 ? part(1.0 / 48, 1) : 0;  // a column's outline
  const int inside = margin + outline;
  const int padSide = part(1.0 / 24, 1), padTop = part(1.0 / 8, 3), padBottom = part(1.0 / 10, 2);
  drawGround(canvas, margin, outline);

  // Five columns of whole pixels, the group centred.
  const int width = size - 2 * (inside + padSide);
  const int column = (width - 4 * gap) / kScaleCount;
  const int left = inside + padSide + (width - (kScaleCount * column + 4 * gap)) / 2;
  const int baseTop = size - inside - padBottom - base;
  const int height = baseTop - (inside + padTop);
  canvas.fill(inside + padSide, baseTop, size - inside - padSide, baseTop + base, kStroke);

  const ReportChart chart = describeResultChart(kScores);
  for (const ChartColumn& c : chart.columns) {
    const int x = left + c.scale * (column + gap);
    const int top =
        baseTop - std::max(base, static_cast<int>(std::lround(height * c.value / kAxisTop)));
    canvas.fill(x, top, x + column, baseTop, kStroke);
    canvas.fill(x + edge, top + edge, x + column - edge, baseTop, iconFill(c.fillColour));
    // Large, the chart's blocks of one score point each show.
    if (size >= 128)
      for (int point = 1; point < c.value; ++point) {
        int y = baseTop - static_cast<int>(std::lround(height * point / kAxisTop));
        canvas.fill(x, y - edge / 2, x + column, y - edge / 2 + std::max(1, edge / 2), kStroke);
      }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "usage: make_icon SIZE OUTPUT.png (SIZE 16-1024)\n");
    return 2;
  }
  Canvas canvas(size);
  drawIcon(canvas);
  if (!canvas.writePng(argv[2])) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
