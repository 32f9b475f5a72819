// What vectorium-results costs on the largest file the count can describe
// (65 535 records), beside merely reading that file into memory. The
// commands run in this process, their output to /dev/null.
//
//   BM_ReadFile    open and read kvtfio.dat whole (largest_results_file.cpp)
//   BM_Check       check: read, and diagnose every record
//   BM_List        list: one aligned line per record
//   BM_ListJson    list --json
//   BM_ExportCsv   export --csv, through a synced temporary file
//
// Then as a user runs them, each a process of its own, with the most memory
// it held (peak_MiB, the largest of its runs):
//
//   BM_RunCheck       vectorium-results check: its start (the libraries it
//                     maps) and the check
//   BM_RunCheckOneRecord  the same on a file of one record: the start alone
//   BM_RunVersion     vectorium --version, the program's own start, the floor
//                     of BM_RunCheck's
//   BM_RunExportXlsx  vectorium-results export --xlsx, through the XLSX
//                     module in its constant-memory mode
//
// After the runs it prints each command's mean time as a ratio to the read,
// and the check's to the program's start.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cli/results/commands.h"
#include "largest_results_file.h"
#include "model/results_file_format.h"
#include "support/process_at_exit.h"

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
// program with args run as a user runs it; the largest peak memory of its
// runs and the shared libraries it had mapped as counters.
void runProcess(benchmark::State& state, const char* program, std::vector<std::string> args) {
  long peakKb = 0;
  size_t libraries = 0;
  for (auto _ : state) {
    const int status = runToItsExit(program, args, {}, [&](pid_t pid) {
      peakKb = std::max(peakKb, peakKbOf(pid));
      const std::vector<std::string> files = mappedFilesOf(pid);
      libraries = static_cast<size_t>(std::count_if(files.begin(), files.end(), [](const auto& f) {
        return f.find(".so") != std::string::npos;
      }));
    });
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the command failed");
      break;
    }
  }
  state.counters["peak_MiB"] = static_cast<double>(peakKb) / 1024.0;
  state.counters["libraries"] = static_cast<double>(libraries);
}

void BM_RunCheck(benchmark::State& state) {
  runProcess(state, RESULTS_TOOL, {"check"});
}
BENCHMARK(BM_RunCheck)->Unit(benchmark::kMillisecond);
// The start's own cost: a file of one record.
void BM_RunCheckOneRecord(benchmark::State& state) {
  std::vector<uint8_t> file = resultsFileHeader();
  appendRecord(file, ResultRecord{"Ян", 1, 5, 6, 95, {4, 4, 4, 4, 4}});
  appendRecordCount(file, 1);
  std::ofstream("one.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  runProcess(state, RESULTS_TOOL, {"--file", "one.dat", "check"});
}
BENCHMARK(BM_RunCheckOneRecord)->Unit(benchmark::kMillisecond);
void BM_RunVersion(benchmark::State& state) {
  runProcess(state, PROGRAM, {"--version"});
}
BENCHMARK(BM_RunVersion)->Unit(benchmark::kMillisecond);
void BM_RunExportXlsx(benchmark::State& state) {
  runProcess(state, RESULTS_TOOL, {"export", "--xlsx", "out.xlsx", "--force"});
}
BENCHMARK(BM_RunExportXlsx)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return runOnLargestResultsFile(argc, argv,
                                 {{"BM_Check", "BM_ReadFile"},
                                  {"BM_List", "BM_ReadFile"},
                                  {"BM_ListJson", "BM_ReadFile"},
                                  {"BM_ExportCsv", "BM_ReadFile"},
                                  {"BM_RunCheck", "BM_RunVersion"},
                                  {"BM_RunCheckOneRecord", "BM_RunVersion"},
                                  {"BM_RunExportXlsx", "BM_ReadFile"}});
}
