// What vectorium-results costs on the largest file the count can describe
// (65 535 records), beside merely reading that file into memory. The
// commands run in this process, their output to /dev/null.
//
//   BM_ReadFile    open and read kvtfio.dat whole (largest_results_file.cpp)
//   BM_Check       check: read, and diagnose every record
//   BM_List        list: one aligned line per record
//   BM_ListJson    list --json
//   BM_ExportCsv   export --csv, through a synced temporary file
//   BM_ExportXlsx  export --xlsx, both sheets and the chart
//
// After the runs it prints each command's mean time as a ratio to the read.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/results/commands.h"
#include "largest_results_file.h"

namespace {

// The tool with args, its stdout to /dev/null.
void runCommand(benchmark::State& state, std::vector<std::string> args) {
  args.insert(args.begin(), "vectorium-results");
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int saved = ::dup(STDOUT_FILENO);
  for (auto _ : state) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    ::dup2(null, STDOUT_FILENO);
    int rc = runResultsTool(static_cast<int>(args.size()), argv.data());
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    if (rc != 0) state.SkipWithError("the command failed");
  }
  ::close(saved);
  ::close(null);
}

void BM_Check(benchmark::State& state) {
  runCommand(state, {"check"});
}
BENCHMARK(BM_Check)->Unit(benchmark::kMillisecond);
void BM_List(benchmark::State& state) {
  runCommand(state, {"list"});
}
BENCHMARK(BM_List)->Unit(benchmark::kMillisecond);
void BM_ListJson(benchmark::State& state) {
  runCommand(state, {"list", "--json"});
}
BENCHMARK(BM_ListJson)->Unit(benchmark::kMillisecond);
void BM_ExportCsv(benchmark::State& state) {
  runCommand(state, {"export", "--csv", "out.csv", "--force"});
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
void BM_ExportXlsx(benchmark::State& state) {
  runCommand(state, {"export", "--xlsx", "out.xlsx", "--force"});
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runOnLargestResultsFile(argc, argv);
}
