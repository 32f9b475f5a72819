/*
 * Runs a function in a forked child that gives up root first, and brings the string it returns
 * back through a pipe. The exit code tells the parent how the child fared, and the text counts
 * only when that code is 0.
 */
#include "support/unprivileged_child.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr uid_t kNobody = 65534;

// Exit codes of the child, beside 0.
constexpr int kNoUser = 2, kActThrew = 3, kNotSent = 4;

bool becomeNobody() {
  if (geteuid() != 0) return true;
  // The order matters: groups and gid can be changed only while still root, so setuid comes last.
  return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 &&
         geteuid() == kNobody;
}

bool writeAll(int fd, const std::string& s) {
  for (size_t done = 0; done < s.size();) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> runUnprivileged(const std::function<std::string()>& act,
                                           std::string& error) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    ::close(pipeFds[0]);
    // _exit ends the child on the spot, so it never goes on into the parent's remaining tests or
    // flushes its copy of the parent's buffers.
    if (!becomeNobody()) _exit(kNoUser);
    std::string out;
    try {
      out = act();
    } catch (...) {
      _exit(kActThrew);
    }
    _exit(writeAll(pipeFds[1], out) ? 0 : kNotSent);
  }
  ::close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  // Reading comes before waitpid: a child with more text than the pipe holds would block in write
  // and never end.
  for (;;) {
    ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return out;
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoUser)
    error = "the child could not become user " + std::to_string(kNobody);
  else if (WIFEXITED(status) && WEXITSTATUS(status) == kActThrew)
    error = "the child's work threw";
  else
    error = "the child ended with status " + std::to_string(status);
  return std::nullopt;
}
