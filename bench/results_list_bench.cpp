// What opening the saved-results list costs on the largest file the count
// can describe (65 535 records), beside merely reading that file into memory.
//
//   BM_ReadFile  open and read kvtfio.dat whole (largest_results_file.cpp)
//   BM_OpenList  loadSavedResult(): read, check, build the name table, draw
//                the list and take one key (Esc)
//
// After the runs it prints the ratio of the two mean times.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "largest_results_file.h"
#include "model/test_record.h"
#include "platform/host.h"
#include "platform/keys.h"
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

}  // namespace

int main(int argc, char** argv) {
  return runOnLargestResultsFile(argc, argv);
}
