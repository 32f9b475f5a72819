#include "platform/terminal/sixel_image.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/terminal/colour_mode.h"

namespace {

// The source pixels [first, first + count) behind each target pixel.
struct Span {
  int first, count;
};

std::vector<Span> spans(int source, int target) {
  std::vector<Span> out(target);
  for (int i = 0; i < target; ++i) {
    int a = static_cast<int>(static_cast<int64_t>(i) * source / target);
    int b = static_cast<int>(static_cast<int64_t>(i + 1) * source / target);
    out[i] = {a, std::max(1, b - a)};
  }
  return out;
}

int percent(uint8_t v) {
  return (v * 100 + 127) / 255;
}

void appendRun(std::string& out, char sixel, int count) {
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(count, sixel);
  }
}

// The shown colour of each pixel of the screen scaled to width x height, row
// by row. Growing repeats each pixel; shrinking keeps, of the pixels that
// merge, a colour other than the background's where there is one, so thin
// lines do not vanish.
std::vector<uint8_t> scaledPixels(const Framebuffer& fb, int width, int height) {
  std::vector<Span> xs = spans(kGraphicsWidth, width), ys = spans(kGraphicsHeight, height);
  std::vector<uint8_t> out(static_cast<size_t>(width) * height);
  uint8_t background = fb.background;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Span &sx = xs[x], &sy = ys[y];
      uint8_t colour = fb.shownAt(sx.first, sy.first);
      if (sx.count > 1 || sy.count > 1) {
        std::array<int, 16> seen{};
        for (int j = sy.first; j < sy.first + sy.count; ++j)
          for (int i = sx.first; i < sx.first + sx.count; ++i) ++seen[fb.shownAt(i, j)];
        seen[background] = 0;
        auto most = std::max_element(seen.begin(), seen.end());
        colour = *most ? static_cast<uint8_t>(most - seen.begin()) : background;
      }
      out[static_cast<size_t>(y) * width + x] = colour;
    }
  return out;
}

}  // namespace

std::string sixelImage(const Framebuffer& fb, int width, int height) {
  std::vector<uint8_t> pixels = scaledPixels(fb, width, height);
  // Zero bits leave the terminal's pixel: every pixel is set by one colour.
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
  std::array<bool, 16> used{};
  for (uint8_t p : pixels) used[p] = true;
  for (int c = 0; c < 16; ++c)
    if (used[c]) {
      const Rgb& rgb = kVgaPalette[c];
      out += '#' + std::to_string(c) + ";2;" + std::to_string(percent(rgb.r)) + ';' +
             std::to_string(percent(rgb.g)) + ';' + std::to_string(percent(rgb.b));
    }

  std::vector<uint8_t> bits(width);
  for (int top = 0; top < height; top += 6) {
    if (top > 0) out += '-';
    int rows = std::min(6, height - top);
    std::array<bool, 16> inBand{};
    for (int r = 0; r < rows; ++r)
      for (int x = 0; x < width; ++x)
        inBand[pixels[static_cast<size_t>(top + r) * width + x]] = true;
    bool first = true;
    for (int c = 0; c < 16; ++c) {
      if (!inBand[c]) continue;
      std::fill(bits.begin(), bits.end(), 0);
      for (int r = 0; r < rows; ++r) {
        const uint8_t* row = &pixels[static_cast<size_t>(top + r) * width];
        for (int x = 0; x < width; ++x)
          if (row[x] == c) bits[x] |= 1 << r;
      }
      int end = width;
      while (end > 0 && bits[end - 1] == 0) --end;  // nothing to send after the last set bit
      if (!first) out += '$';
      first = false;
      out += '#' + std::to_string(c);
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && bits[x + run] == bits[x]) ++run;
        appendRun(out, static_cast<char>(63 + bits[x]), run);
        x += run;
      }
    }
  }
  out += "\x1b\\";
  return out;
}
