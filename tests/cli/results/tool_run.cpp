/*
 * Runs the results tool, or another program, as a child process and hands back what it said and
 * how it ended. One path feeds stdin and collects both outputs through pipes until the child is
 * done; the other only starts the tool and leaves the caller a pid. Whoever holds such a pid must
 * reap it exactly once, which the timed stop and the folder lock run do themselves. Failure to
 * start throws, while a failing child is reported in the result.
 */
#include "cli/results/tool_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/files/posix_file.h"

#ifndef RESULTS_TOOL
#error "RESULTS_TOOL must name the vectorium-results program"
#endif

// Passed to both spawns, so a child sees the test's own environment.
extern char** environ;

namespace {

// The pointers borrow from program and args, so both must outlive the spawn. posix_spawn wants the
// closing null and takes char* without changing the text.
std::vector<char*> argvOf(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// With a null folder the child stays in the current directory. The call returns only after both
// outputs are closed and the child is reaped.
ToolRun run(const std::string& program, const std::vector<std::string>& args,
            const std::string& input, const std::filesystem::path* folder) {
  int in[2], out[2], err[2];
  // Close-on-exec keeps the pipe ends out of the child except for the dup2 copies, which lose the
  // flag. A child that kept in[1] would never see the end of its own stdin.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
    throw std::runtime_error("pipe2 failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
  if (folder) posix_spawn_file_actions_addchdir_np(&actions, folder->c_str());
  std::vector<char*> argv = argvOf(program, args);
  pid_t pid;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  // The child's ends are closed here next: with a write end still open in this process, reading
  // out and err would never reach the end.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (rc != 0) throw std::runtime_error("cannot start " + program);

  // Feeds stdin and drains both outputs at once, so no pipe fills up. A tool
  // that exits without reading its input makes the write fail (EPIPE), not
  // end the test with SIGPIPE.
  [[maybe_unused]] static const bool pipeSignalIgnored = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  // The exit code stays -1 unless the child exits normally, so a death by signal is told apart
  // from every real code.
  ToolRun result{-1, {}, {}};
  size_t fed = 0;
  int inFd = in[1];
  if (input.empty()) {
    ::close(inFd);
    // poll skips negative descriptors; the same mark retires each pipe below.
    inFd = -1;
  }
  pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
  // Counts the two outputs; stdin is watched separately in the loop's condition.
  int open = 2;
  while (open > 0 || fds[2].fd >= 0) {
    if (poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // Takes any event, not just POLLIN: a hang-up also needs the read that returns 0 and closes
      // the pipe.
      if (fds[i].fd < 0 || !fds[i].revents) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
    if (fds[2].fd >= 0 && fds[2].revents) {
      ssize_t n = ::write(fds[2].fd, input.data() + fed, input.size() - fed);
      if (n > 0) fed += static_cast<size_t>(n);
      // Closing is what tells the child its input is over, so it happens after the last byte as
      // well as after a failed write.
      if ((n < 0 && errno != EINTR) || fed == input.size()) {
        ::close(fds[2].fd);
        fds[2].fd = -1;
      }
    }
  }
  const int status = reapTool(pid);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace

// Returns the raw wait status, to be read with WIFEXITED and its kin, or -1 if the wait itself
// fails. A signal that interrupts the wait just repeats it.
int reapTool(pid_t pid) {
  int status = -1;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

ToolRun runTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                const std::string& input) {
  return run(RESULTS_TOOL, args, input, &folder);
}

ToolRun runProgram(const std::string& program, const std::vector<std::string>& args) {
  return run(program, args, "", nullptr);
}

// Without an errFd all output is dropped. The caller keeps errFd and should close its own copy if
// it wants to see the end of the stream.
pid_t startTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                int errFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (errFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  const std::string program = RESULTS_TOOL;
  std::vector<char*> argv = argvOf(program, args);
  pid_t pid;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " RESULTS_TOOL);
  return pid;
}

// Times whole runs, process start included, with prepare outside the clock. It needs at least one
// run; for an even number it takes the upper of the middle two, so the third of four.
std::chrono::nanoseconds medianRunTime(const std::filesystem::path& folder,
                                       const std::vector<std::string>& args, int runs,
                                       const std::function<void()>& prepare) {
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::duration> times;
  for (int run = 0; run < runs; ++run) {
    prepare();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(runTool(folder, args).exitCode, 0);
    times.push_back(Clock::now() - start);
  }
  std::sort(times.begin(), times.end());
  return std::chrono::duration_cast<std::chrono::nanoseconds>(times[times.size() / 2]);
}

// If the tool ends before the delay is over, its pid stays reserved until reaped, so the signal
// can't hit another process and the status shows the normal exit.
int stopToolAfter(const std::filesystem::path& folder, const std::vector<std::string>& args,
                  std::chrono::nanoseconds delay, int signal) {
  const pid_t pid = startTool(folder, args);
  std::this_thread::sleep_for(delay);
  ::kill(pid, signal);
  return reapTool(pid);
}

namespace {

// True once pid sleeps in the kernel's queue for a flock (a "->" line of
// /proc/locks); by then anything it said before the wait is in its pipe.
bool queuedForLock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, arrow, kind, advisory, mode;
    pid_t holder;
    // A waiter reads like "1: -> FLOCK ADVISORY WRITE 1234 ...". A holder's line has no arrow, so
    // its fields shift by one and the arrow test rejects it.
    if (fields >> number >> arrow >> kind >> advisory >> mode >> holder && arrow == "->" &&
        kind == "FLOCK" && holder == pid)
      return true;
  }
  return false;
}

}  // namespace

// Holds the folder's lock before the tool starts, so a tool that wants it must queue. whileWaiting
// then runs with the tool halted at that point.
LockedRun runBehindFolderLock(const std::filesystem::path& folder,
                              const std::vector<std::string>& args,
                              const std::function<void()>& whileWaiting) {
  LockedRun result{false, {}, -1};
  Fd held(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!held.ok() || flock(held.get(), LOCK_EX) != 0) throw std::runtime_error("cannot lock");
  int err[2];
  // Nonblocking because the waiting tool still has its stderr open: a plain read would hang if it
  // had said nothing.
  if (pipe2(err, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe2 failed");
  const pid_t pid = startTool(folder, args, err[1]);
  ::close(err[1]);
  bool exited = false;
  // Ends when the tool queues or exits. On exit this waitpid has already reaped it and stored the
  // status, hence no second reap below.
  while (!queuedForLock(pid) && !(exited = waitpid(pid, &result.status, WNOHANG) == pid))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  result.waited = !exited;
  std::string said(1024, '\0');
  // One read: at most 1024 bytes, and nothing said after the wait.
  const ssize_t n = ::read(err[0], said.data(), said.size());
  result.said.assign(said.data(), n > 0 ? static_cast<size_t>(n) : 0);
  ::close(err[0]);
  if (result.waited) whileWaiting();
  // Must come before the reap, or the tool would wait for the lock and this process for the tool,
  // forever.
  flock(held.get(), LOCK_UN);
  if (result.waited) result.status = reapTool(pid);
  return result;
}
