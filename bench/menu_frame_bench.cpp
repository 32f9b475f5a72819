// What a keystroke on a 7-item menu costs at the terminal: our main menu
// against dialog's and whiptail's menus of the same seven items, each under
// a pseudo-terminal as a user would run it (xterm-256color, truecolor).
//
// Counters, one row per program:
//   first_frame_bytes  what the program writes until its first screen stands
//   bytes_per_move     what one move of the selection by one item writes
//   bytes_per_key      the same, averaged over the keys of the CPU run
//   cpu_us_per_key     user + system CPU per key over kKeys alternating moves
//   sched_us_per_key   the same from the scheduler's nanosecond count
//   *_floor, *_ratio   the floor encoder's bytes for the same screens, and
//                      the program's over it (a table of them follows the runs)
//   unknown_sequences  what the model terminal did not understand of the
//                      program's output; the floor is trusted only at 0

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "figures.h"
#include "floor_encoder.h"
#include "menu_peers.h"
#include "pty_session.h"

#ifndef VECTORIUM_PROGRAM
#define VECTORIUM_PROGRAM "vectorium"
#endif

namespace {

using std::chrono::milliseconds;

constexpr int kKeys = 200;

struct MenuProgram {
  const char* name;
  std::vector<std::string> argv;  // argv[0] a name looked up in PATH, or a path
  char forward, back;             // final bytes of the cursor keys that move the selection
  const char* colorterm = "truecolor";
};

// A cursor key as a terminal sends it: SS3 once the program has switched
// the cursor keys to application mode, CSI otherwise.
std::string cursorKey(char final, bool applicationMode) {
  return std::string(applicationMode ? "\x1bO" : "\x1b[") + final;
}

void runMenu(benchmark::State& state, const MenuProgram& program) {
  std::vector<std::string> argv = program.argv;
  argv[0] = findProgram(argv[0]);
  if (argv[0].empty()) {
    state.SkipWithError((std::string(program.name) + " is not installed").c_str());
    return;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "menu-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::vector<std::string> env = terminalEnvironment(pattern, program.colorterm);

  double firstFrame = 0, perMove = 0, perKey = 0, cpuPerKey = 0, schedPerKey = 0;
  double firstFloor = 0, keyFloor = 0, unknown = 0;
  for (auto _ : state) {
    FloorMeter floor(kXtermCapabilities);
    PtySession session(argv, env, pattern);
    if (!session.started()) {
      state.SkipWithError("cannot start the program");
      break;
    }
    std::string first = session.readUntilQuiet(milliseconds(300));
    if (first.empty()) {
      state.SkipWithError("the program drew nothing");
      break;
    }
    firstFrame = static_cast<double>(first.size());
    firstFloor = static_cast<double>(floor.burst(first));
    bool application = first.find("\x1b[?1h") != std::string::npos;
    const std::string forward = cursorKey(program.forward, application);
    const std::string back = cursorKey(program.back, application);

    session.type(forward);
    std::string move = session.readUntilQuiet(milliseconds(150));
    perMove = static_cast<double>(move.size());
    floor.burst(move);
    session.type(back);
    floor.burst(session.readUntilQuiet(milliseconds(150)));

    double cpu0 = session.cpuMicros(), sched0 = session.schedulerCpuMicros();
    size_t bytes = 0, floorBytes = 0;
    for (int i = 0; i < kKeys; ++i) {
      session.type(i % 2 == 0 ? forward : back);
      std::string out = session.readUntilQuiet(milliseconds(10), milliseconds(2000));
      bytes += out.size();
      floorBytes += floor.burst(out);
    }
    keyFloor = static_cast<double>(floorBytes) / kKeys;
    unknown = static_cast<double>(floor.unknown().size());
    if (!floor.mismatch().empty()) {
      state.SkipWithError(("the floor drew another screen: " + floor.mismatch()).c_str());
      break;
    }
    cpuPerKey = (session.cpuMicros() - cpu0) / kKeys;
    schedPerKey = sched0 < 0 ? -1 : (session.schedulerCpuMicros() - sched0) / kKeys;
    perKey = static_cast<double>(bytes) / kKeys;
    session.type("\x1b");
  }
  std::error_code ec;
  std::filesystem::remove_all(pattern, ec);

  state.counters["first_frame_bytes"] = firstFrame;
  state.counters["bytes_per_move"] = perMove;
  state.counters["bytes_per_key"] = perKey;
  state.counters["cpu_us_per_key"] = cpuPerKey;
  state.counters["sched_us_per_key"] = schedPerKey;
  state.counters["first_frame_floor"] = firstFloor;
  state.counters["first_frame_ratio"] = firstFloor > 0 ? firstFrame / firstFloor : 0;
  state.counters["bytes_per_key_floor"] = keyFloor;
  state.counters["key_ratio"] = keyFloor > 0 ? perKey / keyFloor : 0;
  state.counters["unknown_sequences"] = unknown;
  const double trusted = unknown == 0 ? 1 : 0;
  noteFigure("first frame", program.name, firstFrame, firstFloor * trusted);
  noteFigure("menu move", program.name, perKey, keyFloor * trusted);
}

}  // namespace

int main(int argc, char** argv) {
  static const MenuProgram programs[] = {
      {"vectorium", {VECTORIUM_PROGRAM}, 'C', 'D'},
      // The colour depth the peers draw in at most: SGR codes of a few bytes.
      {"vectorium_256", {VECTORIUM_PROGRAM}, 'C', 'D', ""},
      {"dialog", peerMenu("dialog"), 'B', 'A'},
      {"whiptail", peerMenu("whiptail"), 'B', 'A'},
  };
  for (const MenuProgram& p : programs)
    benchmark::RegisterBenchmark((std::string("menu_move/") + p.name).c_str(),
                                 [&p](benchmark::State& state) { runMenu(state, p); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  printFigures();
  benchmark::Shutdown();
}
