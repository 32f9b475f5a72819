// What a group's report costs: 1,000 persons' report pages and the group's
// summary and roster as one PDF, as `vectorium-results report` makes it,
// beside the same persons printed as the dot-matrix printout (the program's
// text and chart jobs, two sheets a person) through the same PDF
// destination, the counters giving the time per page and per person of
// each; and beside a plain Pango/cairo program that sets the same pages
// (report_peer.cpp), each run in a child process of its own so that its
// processor time and its peak memory are its own: the report's CPU, file
// size and peak memory as ratios of the peer's, and the report's peak
// memory for the largest results file, 65,535 persons.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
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
#include "report_peer.h"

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

Group aGroup(int persons = kPersons) {
  Group group;
  group.names.reserve(persons);
  for (int i = 0; i < persons; ++i) {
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

// What a child process that made a PDF used: its processor time, its peak
// resident memory, and the PDF's bytes and pages it said.
struct ChildCost {
  double cpuSeconds = 0, peakMB = 0, bytes = 0, pages = 0;
  bool ok = false;
};

// work, run in a child process, gives the bytes and pages it made.
ChildCost inChild(const std::function<std::pair<double, double>()>& work) {
  int result[2];
  if (pipe(result) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(result[0]);
    const std::pair<double, double> made = work();
    const double sent[2] = {made.first, made.second};
    _exit(write(result[1], sent, sizeof sent) == sizeof sent ? 0 : 1);
  }
  close(result[1]);
  double got[2] = {};
  const bool read = pid > 0 && ::read(result[0], got, sizeof got) == sizeof got;
  close(result[0]);
  int status = 0;
  rusage usage{};
  if (pid > 0) wait4(pid, &status, 0, &usage);
  ChildCost cost;
  cost.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                    usage.ru_stime.tv_usec / 1e6;
  cost.peakMB = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
  cost.bytes = got[0];
  cost.pages = got[1];
  cost.ok = read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return cost;
}

// The report of persons as `vectorium-results report` makes it, the
// records made in the child.
ChildCost reportInChild(int persons) {
  return inChild([persons] {
    const Group group = aGroup(persons);
    const std::optional<std::vector<char>> text = fileBytes(INTERPRETATION_FILE);
    std::vector<const ResultRow*> chosen;
    for (const ResultRow& row : group.rows) chosen.push_back(&row);
    double bytes = 0;
    ReportDocument document(Paper::A4, "bench", "bench", [&](const unsigned char*, size_t size) {
      bytes += static_cast<double>(size);
      return true;
    });
    for (const ResultRow* row : chosen)
      document.addReport(resultReport(testRecordOf(*row), text, ReportPart::Whole));
    document.addSummary(groupSummary(chosen, ""));
    std::string error;
    const bool made = document.finish(error);
    return std::pair{made ? bytes : 0, static_cast<double>(document.pages())};
  });
}

ChildCost peerInChild(int persons) {
  return inChild([persons] {
    const Group group = aGroup(persons);
    const std::optional<std::vector<char>> text = fileBytes(INTERPRETATION_FILE);
    double bytes = 0;
    // PEER_PDF=FILE keeps the peer's PDF, to see that its pages are the report's.
    std::ofstream kept;
    if (const char* path = getenv("PEER_PDF")) kept.open(path, std::ios::binary);
    const int pages = peerReport(
        group.rows.size(),
        [&](size_t i) {
          return resultReport(testRecordOf(group.rows[i]), text, ReportPart::Whole);
        },
        [&](const unsigned char* data, size_t size) {
          bytes += static_cast<double>(size);
          if (kept)
            kept.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        });
    return std::pair{bytes, static_cast<double>(pages)};
  });
}

void BM_GroupReportBesideAPlainProgram(benchmark::State& state) {
  ChildCost report, peer;
  for (auto _ : state) {
    report = reportInChild(kPersons);
    peer = peerInChild(kPersons);
  }
  if (!report.ok || !peer.ok) state.SkipWithError("a child did not make its PDF");
  state.counters["cpu_s"] = report.cpuSeconds;
  state.counters["peer_cpu_s"] = peer.cpuSeconds;
  state.counters["cpu_ratio"] = report.cpuSeconds / peer.cpuSeconds;
  state.counters["pdf_MB"] = report.bytes / (1 << 20);
  state.counters["peer_pdf_MB"] = peer.bytes / (1 << 20);
  state.counters["size_ratio"] = report.bytes / peer.bytes;
  state.counters["pages"] = report.pages;
  state.counters["peer_pages"] = peer.pages;
  state.counters["peak_MB"] = report.peakMB;
  state.counters["peer_peak_MB"] = peer.peakMB;
}
BENCHMARK(BM_GroupReportBesideAPlainProgram)->Unit(benchmark::kSecond)->Iterations(1);

// The largest results file's report: memory stays flat however many pages.
void BM_LargestGroupReportsPeakMemory(benchmark::State& state) {
  ChildCost report;
  for (auto _ : state) report = reportInChild(static_cast<int>(state.range(0)));
  if (!report.ok) state.SkipWithError("the child did not make its PDF");
  state.counters["peak_MB"] = report.peakMB;
  state.counters["cpu_s"] = report.cpuSeconds;
  state.counters["pages"] = report.pages;
  state.counters["pdf_MB"] = report.bytes / (1 << 20);
}
BENCHMARK(BM_LargestGroupReportsPeakMemory)
    ->Arg(1000)
    ->Arg(65535)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
