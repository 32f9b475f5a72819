#include "platform/printer/printer_pipe_sink.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/files/posix_file.h"
#include "platform/files/system_error_text.h"
#include "platform/printer/print_command_groups.h"
#include "platform/time/delay.h"

extern char** environ;

namespace {
constexpr const char* kShell = "/bin/sh";
constexpr unsigned kPollMs = 10;
// A command that finishes this soon after its job (lp, a failing command) is
// reaped at once, so its failure is said with the job. Real time: it waits
// on another process, so it does not shrink with the program's delays.
constexpr unsigned kExitGraceMs = 200;
// At the program's end, commands still running get this long to finish.
constexpr unsigned kEndGraceMs = 3000;
constexpr unsigned kKillWaitMs = 1000;

// The shell's own words that may start a command line: none is a program.
constexpr std::string_view kBuiltins[] = {"exec", "command", "eval",  ".",        ":",     "cd",
                                          "set",  "export",  "read",  "trap",     "umask", "ulimit",
                                          "wait", "shift",   "unset", "readonly", "times", "exit",
                                          "{",    "(",       "!"};

bool executable(const std::string& path) {
  return access(path.c_str(), X_OK) == 0;
}

std::string exitCause(int status) {
  if (WIFSIGNALED(status)) return "команда прервана сигналом " + std::to_string(WTERMSIG(status));
  return "команда завершилась с кодом " + std::to_string(WEXITSTATUS(status));
}

// Whether anything of a group whose command has ended still runs: a zombie
// that whoever reaps orphans has not taken yet does not, where /proc tells.
bool groupRuns(pid_t group) {
  if (kill(-group, 0) != 0 && errno == ESRCH) return false;
  DIR* proc = opendir("/proc");
  if (!proc) return true;
  bool runs = false;
  while (dirent* entry = readdir(proc)) {
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    // Read by plain calls: a process may go while its file is read, and a
    // stream would take that for an error to throw.
    Fd statFile(
        ::open((std::string("/proc/") + entry->d_name + "/stat").c_str(), O_RDONLY | O_CLOEXEC));
    if (!statFile.ok()) continue;
    char bytes[1024];  // one read holds the line: its name is 16 bytes at most
    ssize_t got;
    do got = ::read(statFile.get(), bytes, sizeof bytes - 1);
    while (got < 0 && errno == EINTR);
    if (got <= 0) continue;
    const std::string stat(bytes, static_cast<size_t>(got));
    // pid (comm) state ppid pgrp ...: the name may hold anything but its last ')'.
    const size_t paren = stat.rfind(')');
    if (paren == std::string::npos) continue;
    char state = 0;
    int parent = 0, processGroup = 0;
    if (std::sscanf(stat.c_str() + paren + 1, " %c %d %d", &state, &parent, &processGroup) == 3 &&
        processGroup == group && state != 'Z') {
      runs = true;
      break;
    }
  }
  closedir(proc);
  return runs;
}

bool succeeded(int status) {
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Polls done() until it holds or kExitGraceMs of real time have passed.
template <typename Done>
bool withinExitGrace(Done done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitGraceMs);
  do {
    if (done()) return true;
    delay(kPollMs);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}
}  // namespace

bool commandCanStart(const std::string& command) {
  if (!executable(kShell)) return false;
  size_t from = command.find_first_not_of(" \t");
  if (from == std::string::npos) return false;
  std::string word = command.substr(from, command.find_first_of(" \t;|&<>", from) - from);
  if (word.empty()) return true;  // a redirection first
  if (word.find_first_of("=$`'\"\\*?[~(){}") != std::string::npos) return true;
  if (std::find(std::begin(kBuiltins), std::end(kBuiltins), word) != std::end(kBuiltins))
    return true;
  if (word.find('/') != std::string::npos) return executable(word);
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/bin:/bin";
  while (true) {
    size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    if (executable((dir.empty() ? "." : dir) + "/" + word)) return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

PipeSink::~PipeSink() {
  letGo(false);
  // Whole groups: a command that has ended may have left children behind.
  reap(kEndGraceMs);
  for (pid_t group : groups_) kill(-group, SIGTERM);
  reap(kKillWaitMs);
  for (pid_t group : groups_) {
    kill(-group, SIGKILL);
    forgetGroup(group);
  }
  for (const Command& c : running_) waitpid(c.pid, nullptr, 0);
}

uint8_t PipeSink::status() {
  // A failed job takes its next byte at once, and refuses it.
  if (jobFailed_) return kPrinterNotBusy | kPrinterSelected;
  if (fd_ < 0)
    return commandCanStart(command_) ? kPrinterNotBusy | kPrinterSelected : kPrinterOffLine;
  if (output_.full()) {
    if (output_.flush(fd_) == PrinterOutput::Result::Failed) {
      failed(systemErrorText(output_.error()));
      return kPrinterNotBusy | kPrinterSelected;
    }
    if (output_.full()) return kPrinterSelected;  // busy
  }
  return kPrinterNotBusy | kPrinterSelected;
}

bool PipeSink::start() {
  poll();
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  // The terminal belongs to the screen: what the command says goes nowhere.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, pipeOnly;
  sigemptyset(&none);
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &pipeOnly);
  // A group of its own, so that ending it ends whatever it started too.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  const char* argv[] = {"sh", "-c", command_.c_str(), nullptr};
  pid_t pid = -1;
  int rc = posix_spawn(&pid, kShell, &actions, &attr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  close(fds[0]);
  if (rc != 0) {
    close(fds[1]);
    return false;
  }
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  fd_ = fds[1];
  child_ = pid;
  groups_.push_back(pid);
  endGroupWithProgram(pid);
  return true;
}

bool PipeSink::write(uint8_t byte) {
  if (jobFailed_) return false;
  if (fd_ < 0 && !start()) {
    reportPrintFailure("|" + command_, "команду не удалось запустить");
    return false;
  }
  output_.add(byte);
  if (!output_.full() || output_.flush(fd_) != PrinterOutput::Result::Failed) return true;
  failed(systemErrorText(output_.error()));
  return false;
}

void PipeSink::closeJob() {
  if (fd_ >= 0 && output_.drain(fd_, PrinterOutput::kCloseStallMs) == PrinterOutput::Result::Failed)
    failed(systemErrorText(output_.error()));
  jobFailed_ = false;
  if (fd_ < 0) return;
  letGo(false);
  reportPrintDelivery("Передано команде: " + command_);
  // A command that ends at once (lp, a failing one) is heard of with its job.
  withinExitGrace([this] {
    poll();
    return running_.empty();
  });
}

void PipeSink::abandonJob() {
  jobFailed_ = false;
  letGo(true);
}

// The command took only part of its job: its exit says why, when it ends
// soon; else the write's error does, and the command is stopped.
void PipeSink::failed(const std::string& cause) {
  jobFailed_ = true;
  pid_t pid = child_;
  letGo(false);
  int status = 0;
  if (withinExitGrace([&] { return waitpid(pid, &status, WNOHANG) == pid; })) {
    std::erase_if(running_, [pid](const Command& c) { return c.pid == pid; });
    reportPrintFailure("|" + command_, succeeded(status) ? cause : exitCause(status));
    return;
  }
  kill(-pid, SIGTERM);
  for (Command& c : running_)
    if (c.pid == pid) c.abandoned = true;
  reportPrintFailure("|" + command_, cause);
}

void PipeSink::letGo(bool abandon) {
  if (fd_ < 0) return;
  output_.clear();
  close(fd_);
  fd_ = -1;
  if (abandon) kill(-child_, SIGTERM);
  running_.push_back({child_, abandon});
  child_ = -1;
}

void PipeSink::reap(unsigned ms) {
  for (unsigned waited = 0;; waited += kPollMs) {
    poll();
    if (groups_.empty() || waited >= ms) return;
    delay(kPollMs);
  }
}

void PipeSink::poll() {
  std::erase_if(running_, [this](const Command& c) {
    int status = 0;
    pid_t r = waitpid(c.pid, &status, WNOHANG);
    if (r == 0 || (r < 0 && errno == EINTR)) return false;
    if (r == c.pid && !c.abandoned && !succeeded(status))
      reportPrintFailure("|" + command_, exitCause(status));
    return true;
  });
  // A group outlives its command while anything it started runs on.
  std::erase_if(groups_, [this](pid_t group) {
    const bool commandRuns = std::any_of(running_.begin(), running_.end(),
                                         [group](const Command& c) { return c.pid == group; }) ||
                             group == child_;
    if (commandRuns || groupRuns(group)) return false;
    forgetGroup(group);
    return true;
  });
}
