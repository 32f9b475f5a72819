#include "platform/terminal/tty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/files/system_error_text.h"
#include "platform/terminal/raw_mode.h"

// Everything a signal handler touches is set up before the handlers are
// installed and is only read from them: plain writes and tcsetattr, nothing
// that allocates or locks.

namespace {

int g_fd = -1;
int g_wakeWrite = -1;
termios g_original;
termios g_raw;
char g_restore[64];
size_t g_restoreLength = 0;
volatile sig_atomic_t g_open = 0;     // a session exists
volatile sig_atomic_t g_entered = 0;  // the terminal is in the program's modes

// Every signal whose default action ends the process: the terminal is given
// back before it does. SIGPIPE among them, for a printer sink's pipe or FIFO
// whose reader went away.
constexpr int kFatalSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGSEGV, SIGBUS,    SIGFPE,
                                 SIGILL,  SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                                 SIGXCPU, SIGPWR,  SIGSYS,  SIGTRAP, SIGPIPE, SIGSTKFLT};
// SIGXFSZ is caught and does nothing, so that a write past the file-size
// limit fails with EFBIG like any failed write (a save then says it failed)
// instead of ending the program.
constexpr int kOtherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT, SIGXFSZ};
struct sigaction g_previousFatal[std::size(kFatalSignals)];
struct sigaction g_previousOther[std::size(kOtherSignals)];
struct sigaction g_stopAction;

void writeRaw(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w > 0) {
      p += w;
      n -= static_cast<size_t>(w);
    } else if (w < 0 && errno == EAGAIN) {
      pollfd pfd{fd, POLLOUT, 0};
      poll(&pfd, 1, 100);
    } else if (w < 0 && errno != EINTR) {
      return;  // the terminal is gone; nothing more to do for it
    }
  }
}

void enterModes() {
  tcsetattr(g_fd, TCSADRAIN, &g_raw);
  writeRaw(g_fd, kEnterModes, sizeof kEnterModes - 1);
  g_entered = 1;
}

void restoreModes() {
  if (!g_entered) return;
  g_entered = 0;
  writeRaw(g_fd, g_restore, g_restoreLength);
  // Keys typed but not read would otherwise go to the shell.
  tcflush(g_fd, TCIFLUSH);
  tcsetattr(g_fd, TCSADRAIN, &g_original);
}

void wake() {
  if (g_wakeWrite >= 0) {
    ssize_t ignored = ::write(g_wakeWrite, "!", 1);  // full pipe: a wake is pending anyway
    (void)ignored;
  }
}

const struct sigaction* previousFatal(int sig) {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == sig) return &g_previousFatal[i];
  return nullptr;
}

// The terminal back, then whatever handled the signal before us (a
// sanitizer's report of a crash, say), then the signal's default action.
void onFatal(int sig, siginfo_t* info, void* context) {
  restoreModes();
  const struct sigaction* previous = previousFatal(sig);
  if (previous) sigaction(sig, previous, nullptr);
  if (previous && (previous->sa_flags & SA_SIGINFO) && previous->sa_sigaction)
    previous->sa_sigaction(sig, info, context);
  else if (previous && previous->sa_handler != SIG_DFL && previous->sa_handler != SIG_IGN)
    previous->sa_handler(sig);
  // Still here: the default action, once the signal is unblocked on return.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}

void onResize(int) {
  int saved = errno;
  wake();
  errno = saved;
}

// True when the kernel is sure to discard a stop of this process: its
// process group is orphaned, as it is when the program is a pane's or a
// terminal's own command, or was started with exec, so that its parent is in
// another session. Other orphaned groups are caught after the stop below.
bool stopWouldBeDiscarded() {
  pid_t parent = getppid();
  return parent <= 1 || getsid(parent) != getsid(0);
}

void onStop(int) {
  int saved = errno;
  // Nobody could start the program again: it goes on as if the key had not
  // been pressed.
  if (stopWouldBeDiscarded()) {
    errno = saved;
    return;
  }
  restoreModes();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &dfl, nullptr);
  raise(SIGTSTP);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);  // stops here until SIGCONT
  sigaction(SIGTSTP, &g_stopAction, nullptr);
  // No SIGCONT came, so there was no stop after all: the terminal is the
  // program's again at once.
  if (g_open && !g_entered) {
    enterModes();
    wake();
  }
  errno = saved;
}

void onContinue(int) {
  int saved = errno;
  if (g_open) {
    enterModes();
    wake();
  }
  errno = saved;
}

void onFileSizeLimit(int) {}

// In the order of kOtherSignals.
void (*const kOtherHandlers[])(int) = {onResize, onStop, onContinue, onFileSizeLimit};
static_assert(std::size(kOtherHandlers) == std::size(kOtherSignals));

void restoreAtExit() {
  restoreModes();
}

bool ignored(const struct sigaction& a) {
  return a.sa_handler == SIG_IGN;
}

// The signals of a fault in the program itself, which a sanitizer reports.
bool isCrash(int sig) {
  return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL || sig == SIGABRT ||
         sig == SIGSYS || sig == SIGTRAP;
}

void installHandlers() {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    sigaction(kFatalSignals[i], nullptr, &g_previousFatal[i]);
    // A signal the program was started to ignore (nohup) stays ignored, and
    // one that something else already handles (a profiler's SIGPROF) stays
    // its own: only the crash signals are taken over and passed on.
    if (ignored(g_previousFatal[i])) continue;
    if (!isCrash(kFatalSignals[i]) && g_previousFatal[i].sa_handler != SIG_DFL) continue;
    struct sigaction a {};
    a.sa_sigaction = onFatal;
    a.sa_flags = SA_SIGINFO;
    sigfillset(&a.sa_mask);  // a second signal waits until the terminal is back
    sigaction(kFatalSignals[i], &a, nullptr);
  }
  for (size_t i = 0; i < std::size(kOtherSignals); ++i) {
    sigaction(kOtherSignals[i], nullptr, &g_previousOther[i]);
    if ((kOtherSignals[i] == SIGTSTP || kOtherSignals[i] == SIGXFSZ) && ignored(g_previousOther[i]))
      continue;
    struct sigaction a {};
    a.sa_handler = kOtherHandlers[i];
    a.sa_flags = SA_RESTART;
    sigemptyset(&a.sa_mask);
    if (kOtherSignals[i] == SIGTSTP) g_stopAction = a;
    sigaction(kOtherSignals[i], &a, nullptr);
  }
}

// Puts the handler that was there before back, but only where ours is still
// installed: one that came after us stays.
void restoreIfOurs(int sig, const struct sigaction& previous, void* ours) {
  struct sigaction now;
  if (sigaction(sig, nullptr, &now) != 0) return;
  void* installed = (now.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(now.sa_sigaction)
                                                : reinterpret_cast<void*>(now.sa_handler);
  if (installed == ours) sigaction(sig, &previous, nullptr);
}

void removeHandlers() {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    restoreIfOurs(kFatalSignals[i], g_previousFatal[i], reinterpret_cast<void*>(onFatal));
  for (size_t i = 0; i < std::size(kOtherSignals); ++i)
    restoreIfOurs(kOtherSignals[i], g_previousOther[i], reinterpret_cast<void*>(kOtherHandlers[i]));
}

void append(const char* s) {
  size_t n = std::strlen(s);
  std::memcpy(g_restore + g_restoreLength, s, n);
  g_restoreLength += n;
}

}  // namespace

std::unique_ptr<TtySession> TtySession::open(bool resetCursorShape, std::string& error) {
  if (g_open) {
    error =
        "терминал уже занят этой программой.\n"
        "The terminal is already in use by this program.";
    return nullptr;
  }
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int cause = errno;
    std::string reason = std::strerror(cause);
    error = "программе нужен терминал, а /dev/tty не открывается (" + systemErrorText(cause) +
            ").\n"
            "  Запустите её в окне терминала, а не из службы, задания cron или\n"
            "  конвейера без терминала.\n"
            "This program needs a terminal, and /dev/tty cannot be opened (" +
            reason +
            ").\n"
            "  Start it in a terminal window, not from a service, a cron job or a\n"
            "  pipeline that has no terminal.";
    return nullptr;
  }
  termios original;
  if (tcgetattr(fd, &original) != 0) {
    const int cause = errno;
    std::string reason = std::strerror(cause);
    error = "настройки терминала не читаются (" + systemErrorText(cause) +
            ").\n"
            "The terminal's settings cannot be read (" +
            reason + ").";
    ::close(fd);
    return nullptr;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    const int cause = errno;
    std::string reason = std::strerror(cause);
    error = "не создаётся канал (" + systemErrorText(cause) +
            "): системе не хватает ресурсов.\n"
            "A pipe cannot be created (" +
            reason + "): the system is short of resources.";
    ::close(fd);
    return nullptr;
  }

  g_fd = fd;
  g_wakeWrite = pipeFds[1];
  g_original = original;
  g_raw = rawModeFrom(original);
  g_restoreLength = 0;
  append(kLeaveModesHead);
  if (resetCursorShape) append(kLeaveCursorShape);
  append(kLeaveModesTail);

  static bool atExitRegistered = false;
  if (!atExitRegistered) atExitRegistered = std::atexit(restoreAtExit) == 0;

  g_open = 1;
  installHandlers();
  enterModes();
  return std::unique_ptr<TtySession>(new TtySession(fd, pipeFds[0]));
}

TtySession::~TtySession() {
  restoreModes();
  g_open = 0;
  removeHandlers();
  ::close(g_wakeWrite);
  g_wakeWrite = -1;
  ::close(wakeRead_);
  ::close(fd_);
  g_fd = -1;
}

bool TtySession::takeWakeups() {
  bool any = false;
  char buf[64];
  while (::read(wakeRead_, buf, sizeof buf) > 0) any = true;
  return any;
}

void TtySession::write(std::string_view bytes) {
  writeRaw(fd_, bytes.data(), bytes.size());
}

void TtySession::size(int& cols, int& rows) const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) != 0) ws = {};
  cols = ws.ws_col;
  rows = ws.ws_row;
}

void TtySession::cellPixels(int& width, int& height) const {
  winsize ws{};
  if (ioctl(fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) ws = {};
  width = ws.ws_col ? ws.ws_xpixel / ws.ws_col : 0;
  height = ws.ws_row ? ws.ws_ypixel / ws.ws_row : 0;
}
