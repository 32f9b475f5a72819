// What the График screen costs: drawing the chart into the framebuffer, and
// turning the framebuffer into terminal output as symbols, sixel and kitty
// images (the bytes each sends to the terminal are reported as counters).
// The sixel is set beside a floor of the benchmark's own: the same pixels,
// scaled by nearest neighbour in the screen's colours, each colour's run of
// a band in plain sixel repeats.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/terminal/graphics_renderer.h"
#include "platform/text/cp866.h"
#include "platform/virtual_pc.h"
#include "results/result_chart.h"

namespace {

void setUpResult() {
  resetVirtualPc();
  resetCurrentTest();
  CurrentTest.status = ResultStatus::Unsaved;
  CurrentTest.scores = {3, 8, 0, 5, 6};
  CurrentTest.personName = std::string("Иванов Иван Иванович"_cp866);
}

void BM_DrawChart(benchmark::State& state) {
  setUpResult();
  for (auto _ : state) {
    benchmark::DoNotOptimize(drawResultChart());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawChart)->Unit(benchmark::kMicrosecond);

// The width and height a sixel image declares.
void sixelSize(const std::string& sixel, int& width, int& height) {
  size_t at = sixel.find("\"1;1;");
  width = height = 0;
  if (at != std::string::npos) std::sscanf(sixel.c_str() + at, "\"1;1;%d;%d", &width, &height);
}

// The floor: a plain run-length sixel of the framebuffer scaled to
// width x height in its own colours.
size_t sixelFloorBytes(const Framebuffer& fb, int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] =
          fb.shownAt(x * kGraphicsWidth / width, y * kGraphicsHeight / height);
  std::array<bool, 16> used{};
  for (uint8_t p : pixels) used[p] = true;
  size_t bytes = std::string("\x1bP0;1;0q\"1;1;").size() + std::to_string(width).size() + 1 +
                 std::to_string(height).size() + 2;
  for (int c = 0; c < 16; ++c)
    if (used[c]) bytes += std::string("#" + std::to_string(c) + ";2;100;100;100").size();
  for (int top = 0; top < height; top += 6) {
    std::array<std::vector<uint8_t>, 16> bits;
    for (int y = top; y < std::min(height, top + 6); ++y)
      for (int x = 0; x < width; ++x) {
        std::vector<uint8_t>& b = bits[pixels[static_cast<size_t>(y) * width + x]];
        if (b.empty()) b.resize(width);
        b[x] |= 1 << (y - top);
      }
    int colours = 0;
    for (int c = 0; c < 16; ++c) {
      if (bits[c].empty()) continue;
      bytes += (colours++ ? 1 : 0) + 1 + std::to_string(c).size();  // "$" "#c"
      int end = width;
      while (end > 0 && bits[c][end - 1] == 0) --end;
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && bits[c][x + run] == bits[c][x]) ++run;
        bytes += run >= 4 ? 2 + std::to_string(run).size() : run;
        x += run;
      }
    }
    bytes += top + 6 < height ? 1 : 0;  // "-"
  }
  return bytes;
}

// Arguments: the mode, and the terminal's columns and rows (bottom row free).
void BM_RenderChart(benchmark::State& state) {
  setUpResult();
  drawResultChart();
  auto mode = static_cast<TerminalGraphics>(state.range(0));
  GraphicsArea area{static_cast<int>(state.range(1)), static_cast<int>(state.range(2)) - 1, 10, 20};
  std::string out;
  for (auto _ : state) {
    out = renderGraphics(framebuffer(), mode, area, ColourDepth::TrueColour);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
  if (mode == TerminalGraphics::Sixel) {
    int width = 0, height = 0;
    sixelSize(out, width, height);
    size_t floor = sixelFloorBytes(framebuffer(), width, height);
    state.counters["floor"] = static_cast<double>(floor);
    state.counters["ratio"] = floor ? static_cast<double>(out.size()) / floor : 0;
  }
  state.SetLabel(std::string(terminalGraphicsName(mode)) + " " + std::to_string(state.range(1)) +
                 "x" + std::to_string(state.range(2)));
}
BENCHMARK(BM_RenderChart)
    ->ArgsProduct({{static_cast<int>(TerminalGraphics::Symbols),
                    static_cast<int>(TerminalGraphics::Sixel),
                    static_cast<int>(TerminalGraphics::Kitty)},
                   {80},
                   {25}})
    ->ArgsProduct({{static_cast<int>(TerminalGraphics::Symbols),
                    static_cast<int>(TerminalGraphics::Sixel),
                    static_cast<int>(TerminalGraphics::Kitty)},
                   {200},
                   {60}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
