// What the График screen costs: drawing the chart into the framebuffer, and
// turning the framebuffer into terminal output as symbols and as sixels (the
// bytes each sends to the terminal are reported as counters).

#include <benchmark/benchmark.h>

#include <string>

#include "model/test_record.h"
#include "platform/cp866.h"
#include "platform/graphics.h"
#include "platform/terminal/graphics_renderer.h"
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

// Arguments: the mode, and the terminal's columns and rows (bottom row free).
void BM_RenderChart(benchmark::State& state) {
  setUpResult();
  drawResultChart();
  auto mode = static_cast<TerminalGraphics>(state.range(0));
  GraphicsArea area{static_cast<int>(state.range(1)), static_cast<int>(state.range(2)) - 1, 10, 20};
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = renderGraphics(framebuffer(), mode, area, ColourDepth::TrueColour);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetLabel(mode == TerminalGraphics::Symbols ? "symbols" : "sixel");
}
BENCHMARK(BM_RenderChart)
    ->Args({static_cast<int>(TerminalGraphics::Symbols), 80, 25})
    ->Args({static_cast<int>(TerminalGraphics::Symbols), 200, 60})
    ->Args({static_cast<int>(TerminalGraphics::Sixel), 80, 25})
    ->Args({static_cast<int>(TerminalGraphics::Sixel), 200, 60})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
