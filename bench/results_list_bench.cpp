// What opening the saved-results list costs on the largest file the count
// can describe (65 535 records), beside merely reading that file into memory.
//
//   BM_ReadFile  open and read kvtfio.dat whole
//   BM_OpenList  loadSavedResult(): read, check, build the name table, draw
//                the list and take one key (Esc)
//
// After the runs it prints the ratio of the two mean times.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model/results_file_format.h"
#include "model/test_record.h"
#include "platform/cp866.h"
#include "platform/host.h"
#include "platform/keys.h"
#include "platform/posix_file.h"
#include "platform/screen.h"
#include "platform/virtual_pc.h"
#include "store/saved_results_list.h"

namespace {

// A host whose every key is Esc.
class EscHost : public Host {
 public:
  KeyEvent waitKey() override { return keys::Esc; }
  std::optional<KeyEvent> pollKey() override { return std::nullopt; }
};

const std::string kFirstName = "Иванова Мария Петровна "_cp866;

// kMaxRecordCount records with names of a typical length (about 25 bytes).
void writeLargestFile() {
  std::vector<uint8_t> file = resultsFileHeader();
  for (unsigned i = 1; i <= kMaxRecordCount; ++i) {
    resetCurrentTest();
    CurrentTest.personName = kFirstName + std::to_string(i);
    CurrentTest.sex = 2;
    CurrentTest.testDate = Date{96, 14, 3};
    CurrentTest.scores = {1, 2, 3, 4, 5};
    appendRecord(file, currentResultRecord());
  }
  appendRecordCount(file, kMaxRecordCount);
  std::ofstream(kResultsFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// Into a new buffer each time, as the list does.
void BM_ReadFile(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    std::vector<uint8_t> file;
    Fd fd(::open(kResultsFileName, O_RDONLY | O_CLOEXEC));
    if (!fd.ok() || !readWhole(fd.get(), file)) state.SkipWithError("cannot read the file");
    benchmark::DoNotOptimize(file.data());
    bytes = file.size();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

// True when the list shows the file's first name: the list was opened, not
// refused or left before its key wait.
bool listShown() {
  const std::string first = kFirstName + "1";
  for (int row = 1; row <= 25; ++row) {
    std::string text;
    for (int col = 1; col <= 80; ++col) text += static_cast<char>(textScreen().charAt(col, row));
    if (text.find(first) != std::string::npos) return true;
  }
  return false;
}

void BM_OpenList(benchmark::State& state) {
  EscHost host;
  installHost(&host);
  resetVirtualPc();
  loadSavedResult();
  if (!listShown()) state.SkipWithError("the list did not open");
  for (auto _ : state) {
    resetCurrentTest();
    loadSavedResult();
  }
  installHost(nullptr);
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond);

// The console output as usual, and the two mean times kept for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        meanSeconds_[run.run_name.function_name] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
  }
  void printRatio() const {
    auto read = meanSeconds_.find("BM_ReadFile"), list = meanSeconds_.find("BM_OpenList");
    if (read == meanSeconds_.end() || list == meanSeconds_.end()) return;
    std::printf("open list / read file: %.3f ms / %.3f ms = %.1fx\n", list->second * 1e3,
                read->second * 1e3, list->second / read->second);
  }

 private:
  std::map<std::string, double> meanSeconds_;
};

}  // namespace

int main(int argc, char** argv) {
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
  reporter.printRatio();
  benchmark::Shutdown();

  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  return 0;
}
