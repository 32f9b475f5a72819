/*
 * Builds a results file in memory, writes it out, times reading it back, and compares the
 * benchmarks' mean times at the end. runOnLargestResultsFile moves the process into a new folder
 * and writes the file before any benchmark runs, because the file is opened by its relative name:
 * the current folder is shared by all of them. RatioReporter gathers the means while the runs are
 * reported, so the ratios can be printed only afterwards.
 */
#include "largest_results_file.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "model/results_file_format.h"
#include "platform/files/posix_file.h"
#include "platform/text/cp866.h"

const std::string kLargestFileName = "Иванова Мария Петровна "_cp866;

// Names of a typical length (about 25 bytes) and scores that vary, so the
// leading scales and sums have work to do; each record's scores are ones a
// test gives (0..8, 20 in all), turned through the scales.
void writeResultsFileOf(unsigned count) {
  constexpr uint8_t kScoreSets[][kScaleCount] = {{8, 6, 4, 2, 0}, {8, 4, 4, 2, 2}, {5, 5, 4, 3, 3},
                                                 {4, 4, 4, 4, 4}, {7, 6, 3, 2, 2}, {8, 8, 2, 1, 1},
                                                 {6, 5, 4, 3, 2}};
  constexpr unsigned kSets = std::size(kScoreSets);
  std::vector<uint8_t> file = resultsFileHeader();
  for (unsigned i = 1; i <= count; ++i) {
    const std::string name = kLargestFileName + std::to_string(i);
    std::array<uint8_t, kScaleCount> scores;
    // i % 7 picks the set, and i / 7 turns it one place further every seven records: i = 8 takes
    // {8, 4, 4, 2, 2} turned by one, giving 4, 4, 2, 2, 8.
    for (int s = 0; s < kScaleCount; ++s)
      scores[s] = kScoreSets[i % kSets][(static_cast<unsigned>(s) + i / kSets) % kScaleCount];
    // The numbers after the name stay within 1..2, 1..28 and 1..12; a day up to 28 exists in every
    // month.
    appendRecord(
        file, ResultRecord{name, static_cast<uint8_t>(1 + i % 2), static_cast<uint8_t>(1 + i % 28),
                           static_cast<uint8_t>(1 + i % 12), 96, scores});
  }
  // The count follows the last record and must equal the number of records appended above.
  appendRecordCount(file, count);
  std::ofstream(kResultsFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

namespace {

void writeLargestFile() {
  writeResultsFileOf(kMaxRecordCount);
}

// Into a new buffer each time, as every reader does.
void BM_ReadFile(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> file;
    // Opened anew in each iteration, so the baseline includes the open and the close.
    Fd fd(::open(kResultsFileName, O_RDONLY | O_CLOEXEC));
    if (!fd.ok() || !readWhole(fd.get(), file)) state.SkipWithError("cannot read the file");
    benchmark::DoNotOptimize(file.data());
    bytes = file.size();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

// The console output as usual, and the mean times kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // Aggregate rows are left out, and a run without iterations would divide by zero. The
    // accumulated time is in seconds over all iterations: 0.5 s over 100 gives a mean of 5 ms. A
    // repeated benchmark keeps its last mean.
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        meanSeconds_[run.benchmark_name()] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
  }
  void printRatios(const std::vector<std::pair<std::string, std::string>>& pairs) const {
    std::vector<std::pair<std::string, std::string>> all = pairs;
    if (all.empty())
      for (const auto& [name, seconds] : meanSeconds_)
        if (name != "BM_ReadFile") all.emplace_back(name, "BM_ReadFile");
    for (const auto& [over, under] : all) {
      auto a = meanSeconds_.find(over), b = meanSeconds_.find(under);
      // A pair is passed over when either benchmark has no mean, for example when a filter left it
      // out.
      if (a == meanSeconds_.end() || b == meanSeconds_.end()) continue;
      std::printf("%s / %s: %.3f ms / %.3f ms = %.1fx\n", over.c_str(), under.c_str(),
                  a->second * 1e3, b->second * 1e3, a->second / b->second);
    }
  }

 private:
  std::map<std::string, double> meanSeconds_;
};

}  // namespace

int runOnLargestResultsFile(int argc, char** argv,
                            const std::vector<std::pair<std::string, std::string>>& ratios) {
  // Takes the library's own flags out of argv, so what remains is unrecognised. Checked before the
  // folder is made, so that this return leaves nothing behind.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string folder = (std::filesystem::temp_directory_path() / "vectorium-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  writeLargestFile();
  std::printf("%s: %ju records, %ju bytes\n", kResultsFileName, uintmax_t{kMaxRecordCount},
              static_cast<uintmax_t>(std::filesystem::file_size(kResultsFileName)));

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios(ratios);
  benchmark::Shutdown();

  // Leaves the folder before removing it, so the process is not left in a current folder that no
  // longer exists.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  return 0;
}
