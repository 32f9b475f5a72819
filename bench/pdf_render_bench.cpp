// What a PDF destination costs at the end of a job: the program's two print
// jobs (the interpretation text and the chart raster, as Печать sends them)
// laid out as pages, and written as PDF; the PDF's bytes are a counter.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/page_printer/escp_renderer.h"
#include "platform/page_printer/pdf_writer.h"

namespace {

// The jobs as the program made them, kept as seeds of the renderer's fuzz
// target (whose first byte chooses the sheet).
std::vector<uint8_t> programJob(const char* name) {
  std::ifstream in(std::string(PROGRAM_JOBS_DIR) + "/" + name, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!bytes.empty()) bytes.erase(bytes.begin());
  return bytes;
}

const char* const kJobs[] = {"program-text-job", "program-chart-job"};

void BM_LayOutJob(benchmark::State& state) {
  std::vector<uint8_t> job = programJob(kJobs[state.range(0)]);
  if (job.empty()) state.SkipWithError("the program's job is missing");
  for (auto _ : state) benchmark::DoNotOptimize(renderEscpJob(job, Paper::A4));
  state.SetLabel(kJobs[state.range(0)]);
  state.counters["stream_bytes"] = static_cast<double>(job.size());
}
BENCHMARK(BM_LayOutJob)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_JobToPdf(benchmark::State& state) {
  std::vector<uint8_t> job = programJob(kJobs[state.range(0)]);
  if (job.empty()) state.SkipWithError("the program's job is missing");
  std::string pdf, error;
  for (auto _ : state) {
    RenderedJob pages = renderEscpJob(job, Paper::A4);
    if (!writePdf(pages.pages, Paper::A4, "bench", pdf, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(pdf.data());
  }
  state.SetLabel(kJobs[state.range(0)]);
  state.counters["stream_bytes"] = static_cast<double>(job.size());
  state.counters["pdf_bytes"] = static_cast<double>(pdf.size());
}
BENCHMARK(BM_JobToPdf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
