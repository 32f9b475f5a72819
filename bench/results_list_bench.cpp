// What opening the saved-results list costs on files of 1 000, 8 000 and
// 65 535 records (the most the count can describe), beside a plain read loop
// over the same file.
//
//   read_loop/N  open kvtfio.dat and read it through a 64 KiB buffer
//   open_list/N  loadSavedResult(): read, check, build the name table, draw
//                the list and take one key (Esc), again and again as a user
//                would open it
//   BM_ReadFile  the largest file read whole into a new buffer
//                (largest_results_file.cpp)
//
// After the runs it prints, for each size, the ratio of the two mean times.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "largest_results_file.h"
#include "model/results_file_format.h"
#include "model/test_record.h"
#include "platform/files/posix_file.h"
#include "platform/host/host.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/screen.h"
#include "platform/virtual_pc.h"
#include "store/saved_results_list.h"

namespace {

constexpr unsigned kSizes[] = {1000, 8000, kMaxRecordCount};

// A host whose every key is Esc.
class EscHost : public Host {
 public:
  KeyEvent waitKey() override { return keys::Esc; }
  std::optional<KeyEvent> pollKey() override { return std::nullopt; }
};

// kvtfio.dat of `count` records, written unless it already is (the largest
// is there from the start).
void useFileOf(unsigned count) {
  static unsigned written = kMaxRecordCount;
  if (written == count) return;
  writeResultsFileOf(count);
  written = count;
}

// True when the list shows the file's first name: the list was opened, not
// refused or left before its key wait.
bool listShown() {
  const std::string first = kLargestFileName + "1";
  for (int row = 1; row <= 25; ++row) {
    std::string text;
    for (int col = 1; col <= 80; ++col) text += static_cast<char>(textScreen().charAt(col, row));
    if (text.find(first) != std::string::npos) return true;
  }
  return false;
}

void readLoop(benchmark::State& state, unsigned count) {
  useFileOf(count);
  std::vector<uint8_t> buffer(64 * 1024);
  size_t bytes = 0;
  for (auto _ : state) {
    Fd fd(::open(kResultsFileName, O_RDONLY | O_CLOEXEC));
    bytes = 0;
    for (ssize_t n; (n = ::read(fd.get(), buffer.data(), buffer.size())) > 0;)
      bytes += static_cast<size_t>(n);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void openList(benchmark::State& state, unsigned count) {
  useFileOf(count);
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> ratios;
  for (unsigned count : kSizes) {
    const std::string n = std::to_string(count);
    benchmark::RegisterBenchmark(("read_loop/" + n).c_str(), [count](benchmark::State& s) {
      readLoop(s, count);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("open_list/" + n).c_str(), [count](benchmark::State& s) {
      openList(s, count);
    })->Unit(benchmark::kMillisecond);
    ratios.emplace_back("open_list/" + n, "read_loop/" + n);
  }
  return runOnLargestResultsFile(argc, argv, ratios);
}
