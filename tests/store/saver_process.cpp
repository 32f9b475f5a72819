/*
 * Runs the saver as a child with its stdout on a pipe, so a test can wait for its first output,
 * kill it at a chosen moment and learn how it ended. Reaping sets pid_ to -1, after which kill
 * does nothing and wait returns the stored status.
 */
#include "store/saver_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

#ifndef RESULTS_SAVER
#error "RESULTS_SAVER must name the saver program"
#endif

extern char** environ;

SaverProcess::SaverProcess(const std::filesystem::path& folder, const std::string& name, int count,
                           SaverMode mode) {
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the saver; the copy that dup2 makes as its stdout
  // does not inherit the flag and stays open.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // argv points into these strings, so they must live until the spawn.
  std::string folderArg = folder.string(), countArg = std::to_string(count);
  std::vector<char*> argv = {const_cast<char*>(RESULTS_SAVER), folderArg.data(),
                             const_cast<char*>(name.c_str()), countArg.data()};
  const char* const modeArgs[] = {nullptr, "recovery", "killed-after-save", "hold"};
  if (const char* arg = modeArgs[static_cast<int>(mode)]) argv.push_back(const_cast<char*>(arg));
  argv.push_back(nullptr);
  int rc = posix_spawn(&pid_, RESULTS_SAVER, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  ready_ = fds[0];
  if (rc != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " RESULTS_SAVER);
  }
}

SaverProcess::~SaverProcess() {
  if (pid_ > 0) {
    kill();
    wait();
  }
  if (ready_ >= 0) ::close(ready_);
}

void SaverProcess::waitReady() {
  char line[6];
  size_t got = 0;
  // A pipe may deliver the six bytes in pieces.
  while (got < sizeof line) {
    ssize_t n = ::read(ready_, line + got, sizeof line - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the saver ended first; wait() tells how
    got += static_cast<size_t>(n);
  }
}

void SaverProcess::kill() {
  // The test matters after reaping: kill with -1 would signal every process this one may signal.
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

int SaverProcess::wait() {
  if (pid_ > 0) {
    while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  return status_;
}

bool exitedWith(int status, int code) {
  return WIFEXITED(status) && WEXITSTATUS(status) == code;
}
