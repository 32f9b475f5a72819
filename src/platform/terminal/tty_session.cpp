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

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGBUS,  SIGFPE, SIGILL, SIGABRT};
constexpr int kOtherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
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

void onFatal(int sig) {
  restoreModes();
  // SA_RESETHAND has made the action the default: it happens once this returns.
  raise(sig);
}

void onResize(int) {
  int saved = errno;
  wake();
  errno = saved;
}

void onStop(int) {
  int saved = errno;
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

void restoreAtExit() {
  restoreModes();
}

bool ignored(const struct sigaction& a) {
  return a.sa_handler == SIG_IGN;
}

void installHandlers() {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    sigaction(kFatalSignals[i], nullptr, &g_previousFatal[i]);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (ignored(g_previousFatal[i])) continue;
    struct sigaction a {};
    a.sa_handler = onFatal;
    a.sa_flags = SA_RESETHAND;
    sigemptyset(&a.sa_mask);
    sigaction(kFatalSignals[i], &a, nullptr);
  }
  void (*handlers[])(int) = {onResize, onStop, onContinue};
  for (size_t i = 0; i < std::size(kOtherSignals); ++i) {
    sigaction(kOtherSignals[i], nullptr, &g_previousOther[i]);
    if (kOtherSignals[i] == SIGTSTP && ignored(g_previousOther[i])) continue;
    struct sigaction a {};
    a.sa_handler = handlers[i];
    a.sa_flags = SA_RESTART;
    sigemptyset(&a.sa_mask);
    if (kOtherSignals[i] == SIGTSTP) g_stopAction = a;
    sigaction(kOtherSignals[i], &a, nullptr);
  }
}

void removeHandlers() {
  for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    sigaction(kFatalSignals[i], &g_previousFatal[i], nullptr);
  for (size_t i = 0; i < std::size(kOtherSignals); ++i)
    sigaction(kOtherSignals[i], &g_previousOther[i], nullptr);
}

void append(const char* s) {
  size_t n = std::strlen(s);
  std::memcpy(g_restore + g_restoreLength, s, n);
  g_restoreLength += n;
}

}  // namespace

std::unique_ptr<TtySession> TtySession::open(bool resetCursorShape, std::string& error) {
  if (g_open) {
    error = "the terminal is already in use by this program";
    return nullptr;
  }
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    std::string reason = std::strerror(errno);
    error = "программе нужен терминал, а /dev/tty не открывается (" + reason +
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
    std::string reason = std::strerror(errno);
    error = "настройки терминала не читаются (" + reason +
            ").\n"
            "The terminal's settings cannot be read (" +
            reason + ").";
    ::close(fd);
    return nullptr;
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_NONBLOCK | O_CLOEXEC) != 0) {
    std::string reason = std::strerror(errno);
    error = "не создаётся канал (" + reason +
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
