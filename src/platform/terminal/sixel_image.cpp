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

// One colour's sixels along a band: `must` the bits it sets, `free` those it
// may set as well because a later colour paints them. Each run takes the
// sixel that suits all its columns; where one no longer does, a new run
// starts. Nothing goes out after the last bit that must be set.
void appendColour(std::string& out, const std::vector<uint8_t>& must,
                  const std::vector<uint8_t>& free) {
  int end = static_cast<int>(must.size());
  while (end > 0 && must[end - 1] == 0) --end;
  for (int x = 0; x < end;) {
    uint8_t lower = must[x], upper = must[x] | free[x];
    int run = 1;
    for (; x + run < end; ++run) {
      uint8_t l = lower | must[x + run], u = upper & (must[x + run] | free[x + run]);
      if (l & ~u) break;
      lower = l;
      upper = u;
    }
    appendRun(out, static_cast<char>(63 + lower), run);
    x += run;
  }
}

// A band of up to six rows: its commonest colour painted across it once,
// then each other colour over it, the larger first, setting only the pixels
// it shows and those a later colour paints over again.
void appendBand(std::string& out, const uint8_t* pixels, int width, int rows) {
  std::array<int, 16> count{};
  for (int i = 0; i < width * rows; ++i) ++count[pixels[i]];
  std::array<int, 16> order;
  for (int c = 0; c < 16; ++c) order[c] = c;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return count[a] > count[b]; });
  const uint8_t all = static_cast<uint8_t>((1 << rows) - 1);
  out += '#' + std::to_string(order[0]);
  appendRun(out, static_cast<char>(63 + all), width);
  // The place of each colour in the order: a pixel may be set by any colour
  // that comes before its own.
  std::array<int, 16> place{};
  for (int k = 0; k < 16; ++k) place[order[k]] = k;
  std::vector<uint8_t> must(width), free(width);
  for (int k = 1; k < 16 && count[order[k]] > 0; ++k) {
    std::fill(must.begin(), must.end(), 0);
    std::fill(free.begin(), free.end(), 0);
    for (int r = 0; r < rows; ++r)
      for (int x = 0; x < width; ++x) {
        int p = place[pixels[static_cast<size_t>(r) * width + x]];
        if (p == k)
          must[x] |= 1 << r;
        else if (p > k)
          free[x] |= 1 << r;
      }
    out += "$#" + std::to_string(order[k]);
    appendColour(out, must, free);
  }
}

}  // namespace

std::string sixelImage(const Framebuffer& fb, int width, int height) {
  std::vector<uint8_t> pixels = scaledPixels(fb, width, height);
  // Zero bits leave a pixel as it is, so colours can be laid over the one
  // painted across the band.
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
  std::array<bool, 16> used{};
  for (uint8_t p : pixels) used[p] = true;
  for (int c = 0; c < 16; ++c)
    if (used[c]) {
      const Rgb& rgb = kVgaPalette[c];
      out += '#' + std::to_string(c) + ";2;" + std::to_string(percent(rgb.r)) + ';' +
             std::to_string(percent(rgb.g)) + ';' + std::to_string(percent(rgb.b));
    }

  for (int top = 0; top < height; top += 6) {
    if (top > 0) out += '-';
    appendBand(out, &pixels[static_cast<size_t>(top) * width], width, std::min(6, height - top));
  }
  out += "\x1b\\";
  return out;
}
