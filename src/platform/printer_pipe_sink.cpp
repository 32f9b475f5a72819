/*
 * Feeds each print job to a shell command of its own through a pipe. The first byte spawns the
 * command, later bytes gather in output_ and are flushed when it is full, and endJob() closes the
 * pipe and waits a limited time for the child. start() sets fd_ and child_ together and endJob()
 * resets them, so fd_ >= 0 means that a job is open. Children that outlast the wait go to
 * stillRunning_, which is reaped when the next command starts and once more in the destructor.
 */
#include "platform/printer_pipe_sink.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/delay.h"

extern char** environ;

namespace {
constexpr const char* kShell = "/bin/sh";
constexpr unsigned kPollMs = 10;
// How long the end of a job waits for the command to finish.
constexpr unsigned kExitWaitMs = 10000;
constexpr unsigned kKillWaitMs = 1000;

constexpr std::string_view kBuiltins[] = {"exec", "command", "eval", ".", ":", "cd",
                                          "set",  "export",  "read", "{", "(", "!"};

bool executable(const std::string& path) {
  return access(path.c_str(), X_OK) == 0;
}

// Waits up to ms for pid; true once it has ended.
bool waitFor(pid_t pid, unsigned ms) {
  // The child is checked before the limit, so an ms of 0 still makes one attempt to reap it.
  for (unsigned waited = 0;; waited += kPollMs) {
    pid_t r = waitpid(pid, nullptr, WNOHANG);
    // An error other than EINTR, such as ECHILD, means there is no child left to wait for.
    if (r == pid || (r < 0 && errno != EINTR)) return true;
    if (waited >= ms) return false;
    delay(kPollMs);
  }
}
}  // namespace

bool commandCanStart(const std::string& command) {
  if (!executable(kShell)) return false;
  size_t from = command.find_first_not_of(" \t");
  if (from == std::string::npos) return false;
  // "lp -d x" gives "lp". Without a delimiter, npos - from is a huge count, which substr cuts to
  // the rest of the string.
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
    // An empty PATH entry stands for the current directory: "/bin::/usr/bin" tries /bin, then ".",
    // then /usr/bin.
    if (executable((dir.empty() ? "." : dir) + "/" + word)) return true;
    if (colon == std::string_view::npos) return false;
    dirs.remove_prefix(colon + 1);
  }
}

PipeSink::~PipeSink() {
  endJob(false);
  for (pid_t pid : stillRunning_) waitFor(pid, 0);
}

uint8_t PipeSink::status() {
  if (fd_ < 0)
    return commandCanStart(command_) ? kPrinterNotBusy | kPrinterSelected : kPrinterOffLine;
  if (output_.full()) {
    // A full buffer is tried again here, so a caller that only polls for not-busy still makes
    // progress.
    if (output_.flush(fd_) == PrinterOutput::Result::Failed) return kPrinterOffLine;
    if (output_.full()) return kPrinterSelected;  // busy
  }
  return kPrinterNotBusy | kPrinterSelected;
}

bool PipeSink::start() {
  reapFinished();
  int fds[2];
  // Both ends close on exec and the child keeps just the copy on descriptor 0. An inherited write
  // end would keep the command from seeing the end of its input.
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
  // The signal mask and ignored signals survive exec, so both are set for the child: nothing
  // blocked, SIGPIPE at its default.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &pipeOnly);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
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
  // The two ends of a pipe have separate flags, so the command's own reads still block as usual.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  fd_ = fds[1];
  child_ = pid;
  return true;
}

bool PipeSink::write(uint8_t byte) {
  if (fd_ < 0 && !start()) return false;
  output_.add(byte);
  if (!output_.full()) return true;
  return output_.flush(fd_) != PrinterOutput::Result::Failed;
}

void PipeSink::closeJob() {
  endJob(false);
}

void PipeSink::abandonJob() {
  endJob(true);
}

void PipeSink::endJob(bool abandon) {
  if (fd_ < 0) return;
  if (abandon) {
    output_.clear();
    kill(child_, SIGTERM);
  } else {
    output_.drain(fd_, PrinterOutput::kCloseStallMs);
  }
  // The close gives the command its end of input, so it must come before the wait: a command that
  // reads to the end would not exit earlier.
  close(fd_);
  fd_ = -1;
  output_.clear();
  if (!waitFor(child_, abandon ? kKillWaitMs : kExitWaitMs)) {
    if (abandon) kill(child_, SIGKILL);
    // Even after SIGKILL the child has to be reaped, so its pid is kept in both cases.
    stillRunning_.push_back(child_);
  }
  child_ = -1;
}

void PipeSink::reapFinished() {
  // waitpid gives 0 only for a child that still runs; a reaped pid or an error drops the entry.
  std::erase_if(stillRunning_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
