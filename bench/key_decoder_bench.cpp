// The key decoder over sequences that never end, fed in the terminal host's
// 4 KB reads: the time per byte must not grow with the length (run it with
// the lengths side by side and compare bytes_per_second).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/terminal/key_decoder.h"

namespace {

void decodeEndless(benchmark::State& state, const std::string& opening) {
  const std::string bytes = opening + std::string(static_cast<size_t>(state.range(0)), '1');
  for (auto _ : state) {
    KeyDecoder d;
    for (size_t at = 0; at < bytes.size(); at += 4096) {
      d.feed(std::string_view(bytes).substr(at, 4096));
      while (auto k = d.next(false)) benchmark::DoNotOptimize(k);
    }
    benchmark::DoNotOptimize(d.next(true));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_UnterminatedCsi(benchmark::State& state) {
  decodeEndless(state, "\x1b[");
}
void BM_UnterminatedOsc(benchmark::State& state) {
  decodeEndless(state, "\x1b]52;c;");
}

BENCHMARK(BM_UnterminatedCsi)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20);
BENCHMARK(BM_UnterminatedOsc)->Arg(64 << 10)->Arg(256 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
