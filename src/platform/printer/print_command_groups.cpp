#include "platform/printer/print_command_groups.h"

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <iterator>
#include <utility>

namespace {

// The signals whose default action ends the program, short of the crash
// signals, which the terminal session passes on to handlers already there.
constexpr int kEndingSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT};
// The grace a group has after SIGTERM when a signal ends the program.
constexpr int kGraceSteps = 25;
constexpr long kGraceStepNs = 10'000'000;

// Read by the handler at any moment: each slot is written in one store.
std::array<volatile sig_atomic_t, 32> groups{};
size_t listed = 0;  // slots in use, for the main program only

struct sigaction previous[std::size(kEndingSignals)];
bool installed[std::size(kEndingSignals)] = {};

// A group gone, its command reaped: what only async-signal-safe calls tell.
bool groupGone(pid_t group) {
  waitpid(group, nullptr, WNOHANG);
  return kill(-group, 0) != 0 && errno == ESRCH;
}

// The groups ended, SIGTERM first and SIGKILL after a short grace for what
// ignores it; then the signal handled as it was before: the terminal given
// back and the program ended.
void onEndingSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  for (sig_atomic_t g : groups)
    if (g > 0) kill(-static_cast<pid_t>(g), SIGTERM);
  for (int step = 0; step < kGraceSteps; ++step) {
    bool allGone = true;
    for (sig_atomic_t g : groups) allGone = allGone && (g <= 0 || groupGone(g));
    if (allGone) break;
    const timespec pause{0, kGraceStepNs};
    nanosleep(&pause, nullptr);
  }
  for (sig_atomic_t g : groups)
    if (g > 0) kill(-static_cast<pid_t>(g), SIGKILL);
  errno = savedErrno;
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] != sig) continue;
    const struct sigaction& before = previous[i];
    sigaction(sig, &before, nullptr);
    if ((before.sa_flags & SA_SIGINFO) && before.sa_sigaction)
      before.sa_sigaction(sig, info, context);
    else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN)
      before.sa_handler(sig);
    else
      raise(sig);  // the default action, once the handler returns
  }
}

void install() {
  struct sigaction ours {};
  ours.sa_sigaction = onEndingSignal;
  ours.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&ours.sa_mask);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    struct sigaction now {};
    sigaction(kEndingSignals[i], nullptr, &now);
    // An ignored signal (nohup) does not end the program, nor its commands.
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) continue;
    installed[i] = sigaction(kEndingSignals[i], &ours, &previous[i]) == 0;
  }
}

void uninstall() {
  for (size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (std::exchange(installed[i], false)) sigaction(kEndingSignals[i], &previous[i], nullptr);
}

}  // namespace

void endGroupWithProgram(pid_t group) {
  for (auto& slot : groups) {
    if (slot != 0) continue;
    if (listed++ == 0) install();
    slot = group;
    return;
  }
}

void forgetGroup(pid_t group) {
  for (auto& slot : groups) {
    if (slot != group) continue;
    slot = 0;
    if (--listed == 0) uninstall();
    return;
  }
}
