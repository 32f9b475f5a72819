/*
 * Sends held bytes through a non-blocking descriptor, keeping in order whatever it does not take.
 * flush writes until the descriptor would block; drain repeats it with pauses until nothing is
 * left, a write fails or progress stalls. Both leave the cause of a failure in error_.
 */
#include "platform/printer/printer_output.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/time/delay.h"

namespace {

// write() with SIGPIPE held back: a command that went away must not end the
// program. A SIGPIPE raised here is taken before the mask is restored.
ssize_t writeNoSigpipe(int fd, const uint8_t* p, size_t n) {
  sigset_t pipeSet, old;
  sigemptyset(&pipeSet);
  sigaddset(&pipeSet, SIGPIPE);
  sigprocmask(SIG_BLOCK, &pipeSet, &old);
  ssize_t w = ::write(fd, p, n);
  // The sigtimedwait loop ends by failing with EAGAIN, which flush would take for a full pipe
  // instead of a closed one.
  int saved = errno;
  if (w < 0 && saved == EPIPE) {
    timespec zero{};
    while (sigtimedwait(&pipeSet, nullptr, &zero) == SIGPIPE) {
    }
  }
  sigprocmask(SIG_SETMASK, &old, nullptr);
  errno = saved;
  return w;
}

constexpr unsigned kDrainPollMs = 10;

}  // namespace

PrinterOutput::Result PrinterOutput::flush(int fd) {
  size_t done = 0;
  Result result = Result::Done;
  while (done < pending_.size()) {
    ssize_t w = writeNoSigpipe(fd, pending_.data() + done, pending_.size() - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR) {
      continue;
    } else if (w < 0 && errno == EAGAIN) {
      result = Result::Blocked;
      break;
    } else {
      error_ = w < 0 ? errno : EIO;
      result = Result::Failed;
      break;
    }
  }
  // Done after Blocked and Failed too: with 3 of 10 bytes taken, the next flush starts at the
  // fourth.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
  return result;
}

PrinterOutput::Result PrinterOutput::drain(int fd, unsigned stallMs) {
  unsigned stalled = 0;  // ms without progress, counted in pauses
  while (!pending_.empty()) {
    size_t before = pending_.size();
    Result r = flush(fd);
    if (r != Result::Blocked) return r;
    // With stallMs at 5000, the 500th blocked flush in a row without progress fails; a single byte
    // taken restarts the count.
    stalled = pending_.size() < before ? 0 : stalled + kDrainPollMs;
    if (stalled >= stallMs) {
      error_ = EAGAIN;
      return Result::Failed;
    }
    delay(kDrainPollMs);
  }
  return Result::Done;
}
