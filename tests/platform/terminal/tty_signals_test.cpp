// The terminal session under signals, in a child process on a pseudo
// terminal of its own: every signal that ends the program gives the terminal
// back first and still ends it (after a handler that was there before), a
// write past the file-size limit fails instead of ending it, Ctrl+Z where no
// stop can happen leaves it in raw mode, and closing the session leaves a
// handler installed after it alone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "model/append_result_record.h"
#include "model/test_record.h"
#include "platform/terminal/tty_session.h"

namespace {

// How a child run on its own pseudo terminal ended.
struct PtyRun {
  int status = 0;        // from waitpid
  termios after{};       // the terminal's settings once it ended
  std::string output;    // all it wrote to the terminal
  std::string reported;  // what it wrote to its report pipe
};

// A cooked terminal as a shell leaves it.
termios cookedTerminal() {
  termios t{};
  cfmakeraw(&t);
  t.c_iflag = ICRNL | IXON | BRKINT;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | IEXTEN;
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = 0x1C;
  t.c_cc[VSUSP] = 0x1A;
  t.c_cc[VMIN] = 1;
  return t;
}

int g_report = -1;  // the child's end of the report pipe

void report(const char* text) {
  [[maybe_unused]] ssize_t n = ::write(g_report, text, std::strlen(text));
}

// Reads what is there on fd until it closes or, after `typed` was sent to
// master once "ready" was reported, the child ends.
void drain(int fd, std::string& into) {
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      into.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return;
  }
}

// Runs child in a new session whose controlling terminal is a fresh pseudo
// terminal (so its process group is orphaned, as a pane's own command is).
// `typed` goes to the terminal once the child reports "ready".
PtyRun runOnPty(const std::function<int()>& child, const std::string& typed = "") {
  int pipeFds[2];
  EXPECT_EQ(pipe2(pipeFds, O_CLOEXEC), 0);
  termios cooked = cookedTerminal();
  winsize ws{25, 80, 0, 0};
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, &cooked, &ws);
  if (pid == 0) {
    ::close(pipeFds[0]);
    g_report = pipeFds[1];
    _exit(child());
  }
  ::close(pipeFds[1]);
  // The slave held open here too, so its settings can be read at the end.
  int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
  PtyRun run;
  fcntl(master, F_SETFL, O_NONBLOCK);
  bool typedSent = typed.empty();
  for (;;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {pipeFds[0], POLLIN, 0}};
    poll(fds, 2, -1);
    drain(master, run.output);
    if (fds[1].revents) {
      char buf[256];
      ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
      if (n <= 0) break;  // the child has ended
      run.reported.append(buf, static_cast<size_t>(n));
    }
    if (!typedSent && run.reported.find("ready") != std::string::npos) {
      [[maybe_unused]] ssize_t n = ::write(master, typed.data(), typed.size());
      typedSent = true;
    }
  }
  waitpid(pid, &run.status, 0);
  drain(master, run.output);
  tcgetattr(slave, &run.after);
  ::close(slave);
  ::close(master);
  ::close(pipeFds[0]);
  return run;
}

bool cooked(const termios& t) {
  return (t.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO) && (t.c_oflag & OPOST);
}

std::unique_ptr<TtySession> openSession() {
  std::string error;
  auto session = TtySession::open(false, error);
  if (!session) report(error.c_str());
  return session;
}

TEST(TtySignals, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                  SIGPWR, SIGSYS, SIGTRAP, SIGPIPE, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(strsignal(sig));
    PtyRun run = runOnPty([sig] {
      auto session = openSession();
      if (!session) return 3;
      termios t;
      tcgetattr(session->fd(), &t);
      if (t.c_lflag & ICANON) return 4;  // not in raw mode at all
      raise(sig);
      return 5;  // the signal did not end the program
    });
    ASSERT_TRUE(WIFSIGNALED(run.status)) << "status " << run.status << ": " << run.reported;
    EXPECT_EQ(WTERMSIG(run.status), sig);
    EXPECT_TRUE(cooked(run.after));
    // The primary screen last: nothing after it was left in the program's modes.
    EXPECT_TRUE(run.output.ends_with("\x1b[?1049l")) << run.output;
  }
}

void sayCrashed(int) {
  report("earlier handler ran");
  _exit(7);
}

void sayTerm(int) {
  report("earlier handler ran");
}

// A handler of a crash signal that was there before the session (a
// sanitizer's, reporting the crash) still runs, after the terminal is back;
// when it returns, the crash ends the program. Any other signal that already
// had a handler (a profiler's) stays with it: it runs, and the program goes
// on in raw mode.
TEST(TtySignals, AHandlerThatWasThereBeforeStillRuns) {
  PtyRun crashed = runOnPty([] {
    signal(SIGSEGV, sayCrashed);
    auto session = openSession();
    raise(SIGSEGV);
    return 5;
  });
  ASSERT_TRUE(WIFEXITED(crashed.status)) << crashed.status;
  EXPECT_EQ(WEXITSTATUS(crashed.status), 7);
  EXPECT_EQ(crashed.reported, "earlier handler ran");
  EXPECT_TRUE(cooked(crashed.after));

  PtyRun returned = runOnPty([] {
    signal(SIGBUS, sayTerm);
    auto session = openSession();
    raise(SIGBUS);
    return 5;
  });
  ASSERT_TRUE(WIFSIGNALED(returned.status)) << returned.status;
  EXPECT_EQ(WTERMSIG(returned.status), SIGBUS);
  EXPECT_EQ(returned.reported, "earlier handler ran");
  EXPECT_TRUE(cooked(returned.after));

  PtyRun profiled = runOnPty([] {
    signal(SIGPROF, sayTerm);
    auto session = openSession();
    raise(SIGPROF);
    termios t;
    tcgetattr(session->fd(), &t);
    return (t.c_lflag & ICANON) ? 4 : 0;
  });
  ASSERT_TRUE(WIFEXITED(profiled.status)) << profiled.status;
  EXPECT_EQ(WEXITSTATUS(profiled.status), 0);
  EXPECT_EQ(profiled.reported, "earlier handler ran");
}

void laterHandler(int) {}

// Closing the session puts back what was there before only where its own
// handler is still in place.
TEST(TtySignals, ClosingTheSessionLeavesALaterHandlerAlone) {
  PtyRun run = runOnPty([] {
    signal(SIGSEGV, sayCrashed);
    {
      auto session = openSession();
      signal(SIGTERM, laterHandler);
    }
    struct sigaction term, segv, quit;
    sigaction(SIGTERM, nullptr, &term);
    sigaction(SIGSEGV, nullptr, &segv);
    sigaction(SIGQUIT, nullptr, &quit);
    if (term.sa_handler != laterHandler) return 3;
    if (segv.sa_handler != sayCrashed) return 4;
    if (quit.sa_handler != SIG_DFL) return 5;
    return 0;
  });
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
}

// Past the file-size limit a save fails as any failed write does: the
// result stays unsaved and the program goes on in raw mode.
TEST(TtySignals, ASavePastTheFileSizeLimitFailsAndTheProgramGoesOn) {
  PtyRun run = runOnPty([] {
    auto session = openSession();
    rlimit limit{10, 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    resetCurrentTest();
    CurrentTest.personName = "Ivan";
    CurrentTest.testDate = Date{95, 5, 6};
    CurrentTest.status = ResultStatus::Unsaved;
    if (appendResultRecord()) return 3;
    termios t;
    tcgetattr(session->fd(), &t);
    return (t.c_lflag & ICANON) ? 4 : 0;
  });
  ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
}

// The child's process group is orphaned, so the kernel would throw the stop
// away: Ctrl+Z leaves the program in raw mode, reading keys.
TEST(TtySignals, CtrlZWhereNoStopCanHappenLeavesTheProgramInRawMode) {
  PtyRun run = runOnPty(
      [] {
        auto session = openSession();
        alarm(20);  // a program left waiting for a cooked line ends, not hangs
        report("ready");
        // Ctrl+Z, then a key that reaches a raw-mode read at once.
        char key = 0;
        while (::read(session->fd(), &key, 1) < 0 && errno == EINTR) {
        }
        termios t;
        tcgetattr(session->fd(), &t);
        if (t.c_lflag & ICANON) return 3;
        return key == 'x' ? 0 : 4;
      },
      "\x1Ax");
  ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.reported;
  EXPECT_TRUE(cooked(run.after));
}

}  // namespace
