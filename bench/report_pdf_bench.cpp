// What a group's report costs: 1,000 persons' report pages and the group's
// summary as one PDF, as `vectorium-results report` makes it, beside the
// same persons printed as the dot-matrix printout (the program's text and
// chart jobs, two sheets a person) through the same PDF destination. The
// counters give the time per page and per person of each.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "cli/results/group_summary.h"
#include "platform/page_printer/escp_renderer.h"
#include "platform/page_printer/pdf_writer.h"
#include "platform/page_printer/report_document.h"
#include "platform/text/cp866.h"
#include "print/result_report.h"

namespace {

constexpr int kPersons = 1000;

std::vector<char> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's own jobs, kept as seeds of the renderer's fuzz target
// (whose first byte chooses the sheet).
std::vector<uint8_t> programJob(const char* name) {
  std::vector<char> bytes = fileBytes(std::string(PROGRAM_JOBS_DIR) + "/" + name);
  if (!bytes.empty()) bytes.erase(bytes.begin());
  return {bytes.begin(), bytes.end()};
}

// A class's worth of persons, every tenth with two leading scales.
struct Group {
  std::vector<std::string> names;  // CP866, the rows' names point here
  std::vector<ResultRow> rows;
};

Group aGroup() {
  Group group;
  group.names.reserve(kPersons);
  for (int i = 0; i < kPersons; ++i) {
    group.names.push_back(utf8ToCp866Lossy("Ученик " + std::to_string(i + 1)));
    ResultRow row{};
    row.name = group.names.back();
    row.sex = static_cast<uint8_t>(1 + i % 2);
    row.day = static_cast<uint8_t>(1 + i % 28);
    row.month = static_cast<uint8_t>(1 + i % 12);
    row.year = 26;
    for (int s = 0; s < kScaleCount; ++s) row.scores[s] = static_cast<uint8_t>((i * 7 + s * 3) % 6);
    row.scores[i % 5] = 7;
    if (i % 10 == 0) row.scores[(i + 2) % 5] = 7;
    row.number = static_cast<unsigned>(i + 1);
    group.rows.push_back(row);
  }
  return group;
}

void perPageAndPerson(benchmark::State& state, double pages, double bytes) {
  using benchmark::Counter;
  state.counters["pages"] = pages;
  state.counters["pdf_MB"] = bytes / (1 << 20);
  state.counters["s_per_page"] =
      Counter(pages, Counter::kIsIterationInvariantRate | Counter::kInvert);
  state.counters["s_per_person"] =
      Counter(kPersons, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

void BM_GroupReport(benchmark::State& state) {
  const Group group = aGroup();
  const std::optional<std::vector<char>> text = fileBytes(INTERPRETATION_FILE);
  std::vector<const ResultRow*> chosen;
  for (const ResultRow& row : group.rows) chosen.push_back(&row);
  double pages = 0, bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    ReportDocument document(Paper::A4, "bench", "bench", [&](const unsigned char*, size_t size) {
      bytes += static_cast<double>(size);
      return true;
    });
    for (const ResultRow* row : chosen)
      document.addReport(resultReport(testRecordOf(*row), text, ReportPart::Whole));
    document.addSummary(groupSummary(chosen, ""));
    std::string error;
    if (!document.finish(error)) state.SkipWithError(error.c_str());
    pages = document.pages();
  }
  perPageAndPerson(state, pages, bytes);
}
BENCHMARK(BM_GroupReport)->Unit(benchmark::kSecond)->Iterations(3);

void BM_GroupAsDotMatrixPrintout(benchmark::State& state) {
  const std::vector<uint8_t> textJob = programJob("program-text-job");
  const std::vector<uint8_t> chartJob = programJob("program-chart-job");
  if (textJob.empty() || chartJob.empty()) state.SkipWithError("the program's jobs are missing");
  double pages = 0, bytes = 0;
  for (auto _ : state) {
    // One PDF of every sheet, as prn2pdf makes one of a whole lpt1.prn; the
    // renderer's page limit is below 2,000 sheets, so it goes in batches.
    bytes = pages = 0;
    for (int done = 0; done < kPersons;) {
      std::vector<std::span<const uint8_t>> jobs;
      for (; done < kPersons && jobs.size() < kMaxPages - 2; ++done) {
        jobs.push_back(textJob);
        jobs.push_back(chartJob);
      }
      RenderedJob rendered = renderEscpJobs(jobs, Paper::A4);
      std::string pdf, error;
      if (!writePdf(rendered.pages, Paper::A4, "bench", pdf, error))
        state.SkipWithError(error.c_str());
      pages += static_cast<double>(rendered.pages.size());
      bytes += static_cast<double>(pdf.size());
    }
  }
  perPageAndPerson(state, pages, bytes);
}
BENCHMARK(BM_GroupAsDotMatrixPrintout)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
