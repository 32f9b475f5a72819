// What the window costs: presenting a frame in the window host, and the CPU
// the program takes while it waits for a key in its window, each on a
// private Xvfb.
//
// BM_PresentFrame, one row per kind of frame, in this process:
//   TextChanged       one cell changed, the text screen drawn and shown again
//   TextUnchanged     nothing changed: the host sees it and draws nothing
//   GraphicsChanged   one line drawn, the 640x480 screen drawn and shown again
// BM_IdleProgram, one row per screen, the built program waiting for a key:
//   MainMenu            nothing blinks: it should sleep until an event
//   BlinkingNotice      a blinking notice: it should wake once per blink only
//   BlinkingNoticeGl    the same with the window's pixels sent through a GL
//                       texture, as the window was drawn before (on Xvfb,
//                       Mesa's software rasteriser): the figure to compare with
//   Cursor              the name being typed: the cursor alone blinks, twice
//                       as often as the notice
// Counters: cpu_ms_per_s (user + system CPU per second of waiting),
// wakeups_per_s (voluntary context switches per second, all threads) and
// x_server_cpu_ms_per_s (the X server's CPU meanwhile: drawing what the
// window sent, the part of the work a browser does in its own processes).
//
// The benchmark starts its own Xvfb, says which, and skips every case with
// the reason when none can be started.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/graphics/graphics.h"
#include "platform/screen/screen.h"
#include "platform/virtual_pc.h"
#include "platform/window/window_host.h"
#include "x_window.h"
#include "xvfb_server.h"

#ifndef VECTORIUM_PROGRAM
#define VECTORIUM_PROGRAM "vectorium"
#endif

namespace {

constexpr auto kIdleSpan = std::chrono::seconds(10);

// The private X server, started on first use; nullptr and why when it did not start.
XvfbServer* display(std::string& why) {
  static std::string error;
  static std::unique_ptr<XvfbServer> server = [] {
    auto s = std::make_unique<XvfbServer>();
    if (!s->start(1600, 1200, error)) {
      error = "no X server for the window: " + error;
      std::fprintf(stderr, "window_bench: %s\n", error.c_str());
      return std::unique_ptr<XvfbServer>();
    }
    std::fprintf(stderr, "window_bench: a private Xvfb at 1600x1200 on %s\n", s->display().c_str());
    return s;
  }();
  why = error;
  return server.get();
}

enum Frame { kTextChanged, kTextUnchanged, kGraphicsChanged };

void BM_PresentFrame(benchmark::State& state) {
  std::string error;
  XvfbServer* server = display(error);
  if (!server) return state.SkipWithError(error.c_str());
  setenv("DISPLAY", server->display().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  resetVirtualPc();
  auto host = WindowHost::open({}, error);
  if (!host) return state.SkipWithError(error.c_str());
  auto frame = static_cast<Frame>(state.range(0));
  if (frame == kGraphicsChanged) {
    int driver = 9, mode = 2;  // VGA, VGAHI
    initgraph(&driver, &mode, "");
  }
  host->pollKey();
  int n = 0;
  for (auto _ : state) {
    ++n;
    if (frame == kTextChanged) textScreen().charAt(40, 12) = static_cast<uint8_t>('A' + n % 26);
    if (frame == kGraphicsChanged) {
      setcolor(n % 15 + 1);
      line(0, n % 480, 639, n % 480);
    }
    host->pollKey();
  }
  if (frame == kGraphicsChanged) closegraph();
}
BENCHMARK(BM_PresentFrame)
    ->ArgName("frame")
    ->Arg(kTextChanged)
    ->Arg(kTextUnchanged)
    ->Arg(kGraphicsChanged)
    ->Unit(benchmark::kMicrosecond);

// The CPU time in ms (the scheduler's, to the nanosecond) and the voluntary
// context switches of all of a process's threads: each switch is a sleep
// that something woke.
void usage(pid_t pid, double& cpuMs, long& switches) {
  long long ns = 0;
  switches = 0;
  std::error_code ec;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    long long run = 0;
    if (std::ifstream(task.path() / "schedstat") >> run) ns += run;
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("voluntary_ctxt_switches:")) switches += std::stol(line.substr(24));
  }
  cpuMs = ns / 1e6;
}

enum Screen { kMainMenu, kBlinkingNotice, kBlinkingNoticeGl, kCursor };

void BM_IdleProgram(benchmark::State& state) {
  std::string error;
  XvfbServer* server = display(error);
  if (!server) return state.SkipWithError(error.c_str());
  std::string dir = "/tmp/window-bench-XXXXXX";
  if (!mkdtemp(dir.data())) return state.SkipWithError("mkdtemp failed");
  std::string disp = server->display();
  auto screen = static_cast<Screen>(state.range(0));
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("DISPLAY", disp.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    if (screen == kBlinkingNoticeGl) setenv("SDL_FRAMEBUFFER_ACCELERATION", "opengl", 1);
    freopen("/dev/null", "r", stdin);
    freopen("/dev/null", "w", stdout);
    execl(VECTORIUM_PROGRAM, "vectorium", "--window", static_cast<char*>(nullptr));
    _exit(127);
  }
  XWindow window(disp);
  for (int i = 0; i < 500 && !window.find("vectorium"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  window.focus();
  if (screen != kMainMenu) {
    // График with no result, then from its notice to Тестирование's name field.
    std::string keys = "DISPLAY=" + disp + " xdotool key --delay 30 Right Right Right Return";
    if (screen == kCursor)
      keys += " && sleep 0.3 && DISPLAY=" + disp +
              " xdotool key --delay 60 Return Left Left Left Return Down "
              "Return Return";
    if (std::system(keys.c_str()) != 0) state.SkipWithError("xdotool failed");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the screen settles
  double cpu = 0, cpuBefore = 0, xCpu = 0, xCpuBefore = 0;
  long switches = 0, switchesBefore = 0, xSwitches = 0;
  for (auto _ : state) {
    usage(pid, cpuBefore, switchesBefore);
    usage(server->pid(), xCpuBefore, xSwitches);
    std::this_thread::sleep_for(kIdleSpan);
    usage(pid, cpu, switches);
    usage(server->pid(), xCpu, xSwitches);
  }
  double seconds = std::chrono::duration<double>(kIdleSpan).count();
  state.counters["cpu_ms_per_s"] = (cpu - cpuBefore) / seconds;
  state.counters["wakeups_per_s"] = (switches - switchesBefore) / seconds;
  state.counters["x_server_cpu_ms_per_s"] = (xCpu - xCpuBefore) / seconds;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_IdleProgram)
    ->ArgName("screen")
    ->Arg(kMainMenu)
    ->Arg(kBlinkingNotice)
    ->Arg(kBlinkingNoticeGl)
    ->Arg(kCursor)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
