/*
 * Runs a program on an 80x25 pseudo-terminal, types keys into it, collects what it writes and
 * reads its CPU time from /proc. The constructor starts the child, and typing, resizing and
 * reading then all go through the one master descriptor. Output is taken up only inside
 * readUntilQuiet, which also answers the program's device attributes question, so a caller
 * alternates type and readUntilQuiet. The destructor goes on reading while it waits for the child
 * to end.
 */
#include "pty_session.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "e2e/start_program.h"

namespace {
constexpr const char* kAttributesQuestion = "\x1b[c";
}  // namespace

std::string findProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

std::vector<std::string> terminalEnvironment(const std::string& home, const char* colorterm) {
  const char* path = std::getenv("PATH");
  std::vector<std::string> env = {"PATH=" + std::string(path ? path : "/usr/bin:/bin"),
                                  "TERM=xterm-256color", "LANG=C.UTF-8", "HOME=" + home};
  if (*colorterm) env.push_back(std::string("COLORTERM=") + colorterm);
  return env;
}

PtySession::PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       const std::string& dir) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  // Taken before the launch, so times measured from it include starting the program.
  startedAt_ = std::chrono::steady_clock::now();
  pid_ = startOnPty(argv, env, dir, size, master_);
}

PtySession::~PtySession() {
  if (pid_ > 0) {
    int status;
    // A program that did not leave on its own key gets a hangup, then a kill.
    for (int i = 0; i < 50 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
      if (i == 10) kill(pid_, SIGHUP);
      if (i == 30) kill(pid_, SIGKILL);
      // Serves as the pause between checks, at most 20 ms, and drains the terminal so that a
      // program blocked on writing can still reach its exit.
      readUntilQuiet(std::chrono::milliseconds(20), std::chrono::milliseconds(20));
    }
    // A child already reaped in the loop makes waitpid return -1 here, so its old pid is not
    // signalled.
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  if (master_ >= 0) close(master_);
}

void PtySession::type(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void PtySession::resize(int cols, int rows) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

std::string PtySession::readUntilQuiet(std::chrono::milliseconds quiet,
                                       std::chrono::milliseconds limit) {
  using Clock = std::chrono::steady_clock;
  std::string out;
  auto end = Clock::now() + limit;
  for (;;) {
    auto now = Clock::now();
    if (now >= end) break;
    // Until the first byte comes the whole remaining limit may pass; after that only `quiet`. With
    // 10 ms and 2000 ms, a single answer after 5 ms returns at about 15 ms, and silence returns
    // empty after 2 s.
    auto wait = out.empty() ? end - now : std::min<Clock::duration>(quiet, end - now);
    pollfd fd{master_, POLLIN, 0};
    int ready =
        poll(&fd, 1,
             static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) {
      if (!out.empty()) break;  // quiet after output
      continue;
    }
    char buf[65536];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the program has gone
    // The question is three bytes long, so stepping back two finds one split between reads without
    // finding an answered one again.
    size_t from = out.size() < 2 ? 0 : out.size() - 2;
    out.append(buf, static_cast<size_t>(n));
    lastOutputAt_ = Clock::now();
    // The device attributes, as a terminal without images answers them.
    if (answers_ && out.find(kAttributesQuestion, from) != std::string::npos) type("\x1b[?62;22c");
  }
  return out;
}

double PtySession::cpuMicros() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields after the command name, which may hold blanks, in its parentheses.
  size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // The text after the parenthesis and its blank starts at field 3; fields 14 and 15 are user and
  // system time in clock ticks.
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  // At 100 ticks a second, 3 ticks give 30000 microseconds.
  return static_cast<double>(utime + stime) * 1e6 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double PtySession::schedulerCpuMicros() const {
  std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
  unsigned long long ns = 0;
  if (!(in >> ns)) return -1;
  return static_cast<double>(ns) / 1e3;
}
