// What a key in a 13-row list costs at the terminal: the list opened, the
// bar moved within the page, the page scrolled by one line, a page down, the
// page rewritten (End, Home), beside a whole frame (sent after a resize).
// The list is Чтение's, over a results file of 26 persons (two pages and
// more), in 24-bit colour and in 256 colours, beside dialog's and whiptail's
// menus of the same 26 names in 13 rows (their list opened: their first frame); each under a
// pseudo-terminal (xterm-256color) as a user would run it.
//
// Counters, one row per kind of key and colour depth:
//   bytes_per_key     what the program writes for one key
//   floor_per_key     the floor encoder's bytes for the same screens
//   ratio             the one over the other (a table of them follows the runs)
//   rows_per_key      the screen rows that output writes on
//   sched_us_per_key  CPU per key from the scheduler's nanosecond count
//   keys              how many keys were measured

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "figures.h"
#include "floor_encoder.h"
#include "output_rows.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"
#include "pty_session.h"
#include "results_file_fixture.h"

#ifndef VECTORIUM_PROGRAM
#define VECTORIUM_PROGRAM "vectorium"
#endif

namespace {

using std::chrono::milliseconds;

constexpr int kRounds = 10;
constexpr int kPageRows = 13;

// Names unlike one another, so that a line moved up differs from the one it
// replaces in most of its cells, as in a real list.
const char* const kNames[] = {
    "Абрамова Ольга Петровна"_cp866,
    "Белов Игорь"_cp866,
    "Воронцов Дмитрий Сергеевич"_cp866,
    "Гусева Анна"_cp866,
    "Дьячков Лев Юрьевич"_cp866,
    "Ефимова Яна"_cp866,
    "Жуков Тимофей Андреевич"_cp866,
    "Зайцева Мария Ильинична"_cp866,
    "Исаев Ким"_cp866,
    "Калинина Светлана Олеговна"_cp866,
    "Ломов Пётр"_cp866,
    "Мухина Вера Степановна"_cp866,
    "Носов Егор Фёдорович"_cp866,
    "Орлова Ульяна"_cp866,
    "Пахомов Артём Витальевич"_cp866,
    "Рябова Нина"_cp866,
    "Соболев Глеб Романович"_cp866,
    "Тихонова Юлия Борисовна"_cp866,
    "Уваров Фёдор"_cp866,
    "Чернова Эмма Денисовна"_cp866,
    "Фомин Аркадий Львович"_cp866,
    "Харитонова Зоя"_cp866,
    "Цветков Богдан Ильич"_cp866,
    "Шубина Лариса Марковна"_cp866,
    "Щукин Олег"_cp866,
    "Юдина Алла Викторовна"_cp866,
};
constexpr int kCount = static_cast<int>(std::size(kNames));

struct Keys {
  std::string down, home, end, pageDown, right;
};

// What one burst of output was: its bytes, the rows it writes on, and the
// floor's bytes for the same change of screen.
struct Burst {
  std::string out;
  int rows = 0;
  size_t floor = 0;
};

// A program showing the list: ours (Чтение's list, reached from the main
// menu) at a colour depth, or a peer's menu of the same names.
struct ListProgram {
  const char* name;
  const char* colorterm;
  const char* peer = nullptr;  // the peer's program name
};

// The names as UTF-8, for a peer's command line.
std::string utf8Name(const char* cp866) {
  return cp866ToUtf8(cp866);
}

std::vector<std::string> peerMenu(const std::string& program) {
  std::vector<std::string> argv = {program, "--menu", "Список прошедших тестирование",
                                   "19",    "50",     std::to_string(kPageRows)};
  for (int i = 0; i < kCount; ++i)
    argv.insert(argv.end(), {std::to_string(i + 1), utf8Name(kNames[i])});
  return argv;
}

// The session with the list open, the bar on the first name.
struct OpenList {
  std::filesystem::path dir;
  std::unique_ptr<PtySession> session;
  Keys keys;
  size_t firstFrame = 0;
  std::string error;
  OutputRows rows;  // follows the cursor through everything read
  FloorMeter floor{kXtermCapabilities};
  const bool peer;
  Burst opened;  // what opening the list wrote

  explicit OpenList(const ListProgram& program) : peer(program.peer != nullptr) {
    std::vector<std::string> argv = {VECTORIUM_PROGRAM};
    if (peer) {
      argv = peerMenu(findProgram(program.peer));
      if (argv[0].empty()) {
        error = std::string(program.peer) + " is not installed";
        return;
      }
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "list-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      error = "no temporary folder";
      return;
    }
    dir = pattern;
    std::vector<FixtureRecord> records;
    for (int i = 0; i < kCount; ++i)
      records.push_back({kNames[i], static_cast<uint8_t>(1 + i % 2), 22, 12, 26, {5, 5, 4, 2, 4}});
    if (!writeResultsFile(dir, records)) {
      error = "cannot write kvtfio.dat";
      return;
    }
    session = std::make_unique<PtySession>(
        argv, terminalEnvironment(dir.string(), program.colorterm), dir.string());
    if (!session->started()) {
      error = "cannot start the program";
      return;
    }
    Burst firstBurst = read(milliseconds(300), milliseconds(10000));
    const std::string& first = firstBurst.out;
    firstFrame = first.size();
    if (first.empty()) {
      error = "the program drew nothing";
      return;
    }
    // SS3 once the program has put the cursor keys in application mode.
    const std::string p = first.find("\x1b[?1h") != std::string::npos ? "\x1bO" : "\x1b[";
    keys = {p + "B", p + "H", p + "F", "\x1b[6~", p + "C"};
    if (peer) {
      opened = firstBurst;
      return;
    }
    session->type(keys.right);
    read(milliseconds(150));
    session->type(keys.right);
    read(milliseconds(150));
    session->type("\r");
    opened = read(milliseconds(300));
    if (opened.out.empty()) error = "Чтение drew nothing";
  }

  ~OpenList() {
    session.reset();
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }

  // What the program writes until it is quiet for `quiet`.
  Burst read(milliseconds quiet, milliseconds limit = milliseconds(2000)) {
    Burst b;
    b.out = session->readUntilQuiet(quiet, limit);
    b.rows = rows.rowsWritten(b.out);
    b.floor = floor.burst(b.out);
    return b;
  }

  // Sends `key` unmeasured.
  void press(const std::string& key) {
    session->type(key);
    read(milliseconds(10));
  }
};

struct Tally {
  double bytes = 0, floor = 0, rows = 0, sched = 0;
  int keys = 0;

  // Does `act` and counts what the program writes and spends for it.
  void measure(OpenList& list, const std::function<void()>& act) {
    double before = list.session->schedulerCpuMicros();
    act();
    Burst b = list.read(milliseconds(10));
    sched += list.session->schedulerCpuMicros() - before;
    add(b);
  }

  void add(const Burst& b) {
    bytes += static_cast<double>(b.out.size());
    floor += static_cast<double>(b.floor);
    rows += b.rows;
    ++keys;
  }
};

// One round of a kind: what it measures, from the first name on the first row.
using Round = std::function<void(OpenList&, Tally&)>;

void moveRound(OpenList& list, Tally& t) {
  for (int i = 1; i < kPageRows; ++i) t.measure(list, [&] { list.session->type(list.keys.down); });
  list.press(list.keys.home);
}

void scrollRound(OpenList& list, Tally& t) {
  for (int i = 1; i < kPageRows; ++i) list.press(list.keys.down);
  for (int i = kPageRows; i < kCount; ++i)
    t.measure(list, [&] { list.session->type(list.keys.down); });
  list.press(list.keys.home);
}

// Ours again and again; a peer's once, as it started.
void openRound(OpenList& list, Tally& t) {
  if (list.peer) {
    if (t.keys == 0) t.add(list.opened);
    return;
  }
  list.press("\x1b");  // back on the main menu, the bar on Чтение
  t.measure(list, [&] { list.session->type("\r"); });
}

// From the bar on the page's last row, so that the whole page turns: from
// any other row a page down only takes the bar there.
void pageDownRound(OpenList& list, Tally& t) {
  for (int i = 1; i < kPageRows; ++i) list.press(list.keys.down);
  t.measure(list, [&] { list.session->type(list.keys.pageDown); });
  list.press(list.keys.home);
}

void pageRound(OpenList& list, Tally& t) {
  t.measure(list, [&] { list.session->type(list.keys.end); });
  t.measure(list, [&] { list.session->type(list.keys.home); });
}

// Sent whole after a resize: from a wider terminal back to 80x25, the floor
// starting from a screen it does not know either.
void fullFrameRound(OpenList& list, Tally& t) {
  list.session->resize(81, 25);
  list.read(milliseconds(10));
  list.floor.forget();
  t.measure(list, [&] { list.session->resize(80, 25); });
}

struct Kind {
  const char* name;
  const char* figure;  // its name in the table
  Round round;
};

void runKind(benchmark::State& state, const Kind& kind, const ListProgram& program) {
  Tally t;
  size_t firstFrame = 0;
  std::string mismatch;
  double unknown = 0;
  for (auto _ : state) {
    OpenList list(program);
    if (!list.error.empty()) {
      state.SkipWithError(list.error.c_str());
      return;
    }
    firstFrame = list.firstFrame;
    for (int i = 0; i < kRounds; ++i) kind.round(list, t);
    list.session->type("\x1b");
    mismatch = list.floor.mismatch();
    unknown = static_cast<double>(list.floor.unknown().size());
  }
  if (t.keys == 0) return;
  if (!mismatch.empty()) {
    state.SkipWithError(("the floor drew another screen: " + mismatch).c_str());
    return;
  }
  state.counters["bytes_per_key"] = t.bytes / t.keys;
  state.counters["floor_per_key"] = t.floor / t.keys;
  state.counters["ratio"] = t.floor > 0 ? t.bytes / t.floor : 0;
  state.counters["rows_per_key"] = t.rows / t.keys;
  state.counters["sched_us_per_key"] = t.sched / t.keys;
  state.counters["keys"] = t.keys;
  state.counters["first_frame_bytes"] = static_cast<double>(firstFrame);
  state.counters["unknown_sequences"] = unknown;
  noteFigure(kind.figure, program.name, t.bytes / t.keys, unknown == 0 ? t.floor / t.keys : 0);
}

}  // namespace

int main(int argc, char** argv) {
  static const Kind kinds[] = {
      {"open_list", "opening the list", openRound},
      {"bar_move", "bar move", moveRound},
      {"scroll_one_line", "one-line scroll", scrollRound},
      {"page_down", "page down", pageDownRound},
      {"page_rewrite", "End, Home", pageRound},
      {"full_frame", "whole frame", fullFrameRound},
  };
  static const ListProgram programs[] = {
      {"vectorium_24bit", "truecolor"},
      {"vectorium_256", ""},
      {"dialog", "", "dialog"},
      {"whiptail", "", "whiptail"},
  };
  for (const ListProgram& p : programs)
    for (const Kind& k : kinds)
      benchmark::RegisterBenchmark((std::string("list_key/") + k.name + "/" + p.name).c_str(),
                                   [&k, &p](benchmark::State& state) { runKind(state, k, p); })
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  printFigures();
  benchmark::Shutdown();
}
