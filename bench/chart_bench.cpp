// What the График screen costs: drawing the chart into the framebuffer, and
// turning the framebuffer into terminal output as symbols, sixel and kitty
// images (the bytes each sends to the terminal are reported as counters).
//
// Symbols are set beside the floor encoder, which may erase and repeat as
// far as the terminal has the means, for the screen the program's bytes
// leave on a model terminal of that size, from a cleared screen and from
// the text screen the chart is chosen from; under a terminal that has none of
// them (tmux-256color) beside the cells written out one by one as well. The
// sixel is set beside an encoder of the benchmark's own that paints each
// band's commonest colour across it and lays the others over it; both are
// decoded and must give the same pixels.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "figures.h"
#include "floor_encoder.h"
#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/screen/screen.h"
#include "platform/terminal/frame_writer.h"
#include "platform/terminal/graphics_renderer.h"
#include "platform/terminal/sixel_decoder.h"
#include "platform/terminal/terminal_model.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"
#include "platform/virtual_pc.h"
#include "results/result_chart.h"
#include "tui/draw_box.h"

namespace {

// Each figure once, though a benchmark runs again to settle its timing.
void noteOnce(const std::string& figure, const std::string& program, double bytes, double floor) {
  static std::set<std::string> noted;
  if (noted.insert(figure + program).second) noteFigure(figure, program, bytes, floor);
}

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

struct Terminal {
  const char* name;
  TerminalCapabilities caps;
};

// What terminfo says of each, as the program reads it; both have 256 colours.
const Terminal kTerminals[] = {
    {"xterm-256color", kXtermCapabilities},
    {"tmux-256color", {.el = true}},
};

// What the terminal host sends before a picture: autowrap off, the screen
// cleared, the cursor at the top-left.
constexpr std::string_view kBeforePicture = "\x1b[?7l\x1b[0m\x1b[?25l\x1b[2J\x1b[H";

// The cells of the screen written out one by one from the top-left, up to
// each row's last cell that is not the terminal's own blank, rows apart by
// CR LF, the pen changed only where it differs.
size_t writtenOutBytes(const TermGrid& screen) {
  size_t bytes = 0;
  TermStyle pen;
  for (size_t r = 0; r < screen.size(); ++r) {
    size_t end = screen[r].size();
    while (end > 0 && looksAlike(screen[r][end - 1], TermCell{})) --end;
    bytes += r > 0 ? 2 : 0;
    for (size_t c = 0; c < end; ++c) {
      bytes += sgrBetween(pen, screen[r][c].style).size();
      pen = screen[r][c].style;
      std::string glyph;
      appendUtf8(glyph, screen[r][c].ch);
      bytes += glyph.size();
    }
  }
  return bytes;
}

// Arguments: the terminal (kTerminals), and its columns and rows (bottom row
// free).
void BM_ChartSymbols(benchmark::State& state) {
  setUpResult();
  drawResultChart();
  const Terminal& terminal = kTerminals[state.range(0)];
  const int cols = static_cast<int>(state.range(1)), rows = static_cast<int>(state.range(2));
  const std::string label =
      std::string(terminal.name) + " " + std::to_string(cols) + "x" + std::to_string(rows);
  GraphicsArea area{cols, rows - 1, 10, 20};
  std::string out;
  for (auto _ : state) {
    out = renderGraphics(framebuffer(), TerminalGraphics::Symbols, area, ColourDepth::Palette256,
                         SymbolSet::Blocks, terminal.caps);
    benchmark::DoNotOptimize(out.data());
  }
  TerminalModel program(terminal.caps, false, cols, rows);
  program.feed(kBeforePicture);
  program.feed(out);
  FloorEncoder floor(terminal.caps, cols, rows);
  std::string floorBytes = floor.encode(program.cells());
  TerminalModel replayed(terminal.caps, true, cols, rows);
  replayed.feed(kBeforePicture);
  replayed.feed(floorBytes);
  if (!program.faults().empty()) state.SkipWithError(("the model: " + program.faults()[0]).c_str());
  std::string wrong = firstDifference(replayed.cells(), program.cells());
  if (!wrong.empty()) state.SkipWithError(("the floor draws another screen: " + wrong).c_str());
  state.counters["bytes"] = static_cast<double>(out.size());
  state.counters["floor"] = static_cast<double>(floorBytes.size());
  state.counters["ratio"] = static_cast<double>(out.size()) / floorBytes.size();
  noteOnce("symbols " + label, "floor", static_cast<double>(out.size()),
           static_cast<double>(floorBytes.size()));
  if (!terminal.caps.rep && !terminal.caps.ech) {
    size_t plain = writtenOutBytes(program.cells());
    state.counters["written_out"] = static_cast<double>(plain);
    noteOnce("symbols " + label, "written out", static_cast<double>(out.size()),
             static_cast<double>(plain));
  }
  state.SetLabel(label);
}
BENCHMARK(BM_ChartSymbols)
    ->ArgsProduct({{0, 1}, {80}, {25}})
    ->ArgsProduct({{0, 1}, {200}, {60}})
    ->Unit(benchmark::kMillisecond);

// The same chart as the terminal host sends it over the text screen it was
// chosen from, the main screen's blue frame in the middle of the terminal on
// black, beside the floor for that change of screen: only the cells that
// look different need writing, the black around the chart and the text
// screen included. Arguments as above.
void BM_ChartSymbolsOverText(benchmark::State& state) {
  setUpResult();
  drawBox(1, 1, 80, 25, 0x10, 0x1A, kBoxDouble);
  const Terminal& terminal = kTerminals[state.range(0)];
  const int cols = static_cast<int>(state.range(1)), rows = static_cast<int>(state.range(2));
  const std::string label =
      std::string(terminal.name) + " " + std::to_string(cols) + "x" + std::to_string(rows);
  FrameWriter writer({.depth = ColourDepth::Palette256,
                      .capabilities = terminal.caps,
                      .cols = cols,
                      .rows = rows});
  const std::string text = writer.render(textScreen());
  drawResultChart();
  const std::optional<ShownGrid> shown = writer.shown();
  if (!shown) return state.SkipWithError("the writer does not know what the terminal shows");
  GraphicsArea area{cols, rows - 1, 10, 20};
  std::string out;
  for (auto _ : state) {
    out = renderPicture(framebuffer(), TerminalGraphics::Symbols, area, ColourDepth::Palette256,
                        SymbolSet::Blocks, terminal.caps, &*shown);
    benchmark::DoNotOptimize(out.data());
  }
  FloorMeter meter(terminal.caps, cols, rows);
  meter.burst(text);
  const size_t floor = meter.burst(out);
  if (!meter.unknown().empty()) state.SkipWithError(("the model: " + meter.unknown()[0]).c_str());
  if (!meter.mismatch().empty())
    state.SkipWithError(("the floor draws another screen: " + meter.mismatch()).c_str());
  state.counters["bytes"] = static_cast<double>(out.size());
  state.counters["floor"] = static_cast<double>(floor);
  state.counters["ratio"] = static_cast<double>(out.size()) / floor;
  noteOnce("symbols over text " + label, "floor", static_cast<double>(out.size()),
           static_cast<double>(floor));
  state.SetLabel(label);
}
BENCHMARK(BM_ChartSymbolsOverText)
    ->ArgsProduct({{0, 1}, {80}, {25}})
    ->ArgsProduct({{0, 1}, {200}, {60}})
    ->Unit(benchmark::kMillisecond);

void appendRun(std::string& out, char sixel, int count) {
  std::string repeat = "!" + std::to_string(count) + sixel;
  if (repeat.size() < static_cast<size_t>(count))
    out += repeat;
  else
    out.append(count, sixel);
}

// The floor: the decoded picture again, each band its commonest colour
// across it, then each other colour's own pixels over it, in plain sixel
// repeats, with the same colour registers.
std::string paintThenOverlay(const SixelPicture& pic) {
  std::string out =
      "\x1bP0;1;0q\"1;1;" + std::to_string(pic.width) + ';' + std::to_string(pic.height);
  for (const auto& [n, rgb] : pic.registers)
    out += '#' + std::to_string(n) + ";2;" + std::to_string(rgb.r) + ';' + std::to_string(rgb.g) +
           ';' + std::to_string(rgb.b);
  for (int top = 0; top < pic.height; top += 6) {
    if (top > 0) out += '-';
    const int rows = std::min(6, pic.height - top);
    std::array<std::vector<uint8_t>, 16> bits;
    std::array<int, 16> count{};
    for (int y = top; y < top + rows; ++y)
      for (int x = 0; x < pic.width; ++x) {
        std::vector<uint8_t>& b = bits[pic.at(x, y)];
        if (b.empty()) b.resize(pic.width);
        b[x] |= 1 << (y - top);
        ++count[pic.at(x, y)];
      }
    const int base = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    out += '#' + std::to_string(base);
    appendRun(out, static_cast<char>(63 + (1 << rows) - 1), pic.width);
    for (int c = 0; c < 16; ++c) {
      if (c == base || bits[c].empty()) continue;
      out += "$#" + std::to_string(c);
      int end = pic.width;
      while (end > 0 && bits[c][end - 1] == 0) --end;
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && bits[c][x + run] == bits[c][x]) ++run;
        appendRun(out, static_cast<char>(63 + bits[c][x]), run);
        x += run;
      }
    }
  }
  return out + "\x1b\\";
}

// Arguments: the mode, and the terminal's columns and rows (bottom row free).
void BM_ChartImage(benchmark::State& state) {
  setUpResult();
  drawResultChart();
  auto mode = static_cast<TerminalGraphics>(state.range(0));
  GraphicsArea area{static_cast<int>(state.range(1)), static_cast<int>(state.range(2)) - 1, 10, 20};
  const std::string label = std::string(terminalGraphicsName(mode)) + " " +
                            std::to_string(state.range(1)) + "x" + std::to_string(state.range(2));
  std::string out;
  for (auto _ : state) {
    out = renderGraphics(framebuffer(), mode, area, ColourDepth::TrueColour);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
  if (mode == TerminalGraphics::Sixel) {
    std::string fault, floorFault;
    SixelPicture pic = readSixel(out, fault);
    std::string floor = paintThenOverlay(pic);
    SixelPicture again = readSixel(floor, floorFault);
    if (!fault.empty() || !floorFault.empty() || again.pixels != pic.pixels)
      state.SkipWithError("the floor's image is not the program's");
    state.counters["floor"] = static_cast<double>(floor.size());
    state.counters["ratio"] = static_cast<double>(out.size()) / floor.size();
    noteOnce(label, "paint, overlay", static_cast<double>(out.size()),
             static_cast<double>(floor.size()));
  }
  state.SetLabel(label);
}
BENCHMARK(BM_ChartImage)
    ->ArgsProduct({{static_cast<int>(TerminalGraphics::Sixel),
                    static_cast<int>(TerminalGraphics::Kitty)},
                   {80},
                   {25}})
    ->ArgsProduct({{static_cast<int>(TerminalGraphics::Sixel),
                    static_cast<int>(TerminalGraphics::Kitty)},
                   {200},
                   {60}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printFigures();
  return 0;
}
