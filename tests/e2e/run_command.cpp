/*
 * Starts a child with posix_spawn, its input taken from /dev/null and its output and errors sent
 * into two pipes, reads both pipes to their end and only then collects the exit status. Waiting
 * first could hang, since a child blocked on a full pipe never exits. A pipe reports its end only
 * when no write end is left open, so the parent must close its own copies after the spawn and
 * before drain.
 */
#include "run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "start_program.h"

namespace {

// Reads both pipes together, so that neither can fill up and stall the child.
void drain(int outFd, int errFd, CommandResult& result) {
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  char buf[4096];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // POLLHUP and POLLERR come back without being asked for and must lead to read as well, which
      // then gives the last bytes, 0 or an error.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        sinks[i]->append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll passes over a negative descriptor, so the finished pipe no longer wakes the loop
        // while the other is still read.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         bool withoutTerminal) {
  CommandResult result;
  int out[2], err[2];
  // Close-on-exec keeps these descriptors out of the child; the copies that adddup2 makes on 1 and
  // 2 lose the flag and stay open there.
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<char*> args = argumentPointers(argv);
  std::vector<char*> envp = argumentPointers(env);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (withoutTerminal) posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  if (rc != 0) {
    close(out[0]);
    close(err[0]);
    result.err = "cannot start " + argv[0];
    return result;
  }
  drain(out[0], err[0], result);
  int wstatus = 0;
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  return result;
}
