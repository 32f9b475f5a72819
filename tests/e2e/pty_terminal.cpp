/*
 * Drives a child process through the master side of a pseudo terminal, which the constructor opens
 * and the destructor closes. Input and size changes go in at once, but output is collected only
 * while readUntil runs, so a program that writes a lot can block between calls.
 */
#include "pty_terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "start_program.h"

namespace {

constexpr auto kDeadline = std::chrono::seconds(10);

}  // namespace

PtyTerminal::PtyTerminal(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& dir, int cols, int rows, int width, int height) {
  winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols),
             static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
  pid_ = startOnPty(argv, env, dir, ws, master_);
}

PtyTerminal::~PtyTerminal() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // Reaps the killed child so no zombie stays; a signal may interrupt the wait, hence the retry.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) close(master_);
}

void PtyTerminal::resize(int cols, int rows) {
  // This replaces the whole size, so pixel dimensions given at construction become 0.
  winsize ws{static_cast<unsigned short>(rows), static_cast<unsigned short>(cols), 0, 0};
  ioctl(master_, TIOCSWINSZ, &ws);  // the kernel signals the terminal's foreground
}

void PtyTerminal::type(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part: with 4 of 10 bytes taken, the next starts at offset 4.
    ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR)
      return;
  }
}

bool PtyTerminal::readUntil(const std::function<bool(const std::string&)>& done) {
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  // Earlier output counts too, so old text can satisfy done without a read.
  while (!done(output_)) {
    // Recomputed each round, so trickling output cannot extend the deadline: after 4 seconds, poll
    // gets at most 6000 ms.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return false;
    pollfd pfd{master_, POLLIN, 0};
    int ready = poll(&pfd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buf[65536];
    ssize_t n = ::read(master_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // the program has gone
    output_.append(buf, static_cast<size_t>(n));
  }
  return true;
}
