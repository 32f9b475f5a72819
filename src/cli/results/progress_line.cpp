/*
 * Draws the progress line straight to the terminal with write. Each update erases the old line and
 * writes the new one, unless the last drawing is too recent, and the destructor erases what is
 * left. When stderr is no terminal, update returns at once and nothing is drawn.
 */
#include "cli/results/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
// Before this the rate is too unsure to tell the time left by.
constexpr auto kEstimateAfter = std::chrono::milliseconds(300);
constexpr const char* kEraseLine = "\r\x1b[K";

void writeAll(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    ssize_t n = ::write(STDERR_FILENO, text.data() + at, text.size() - at);
    if (n <= 0) return;  // a terminal gone: the work goes on without its line
    // write may take only part of the text; the rest goes out on the next turn.
    at += static_cast<size_t>(n);
  }
}

std::string timeText(long seconds) {
  char text[32];
  if (seconds < 60)
    std::snprintf(text, sizeof text, "%ld с", seconds);
  else
    std::snprintf(text, sizeof text, "%ld мин %02ld с", seconds / 60, seconds % 60);
  return text;
}

}  // namespace

ProgressLine::ProgressLine(std::string what, size_t all)
    : what_(std::move(what)),
      all_(all),
      shown_(isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now()),
      next_(start_) {}

ProgressLine::~ProgressLine() {
  if (drawn_) writeAll(kEraseLine);
}

void ProgressLine::update(size_t done) {
  if (!shown_) return;
  const auto now = std::chrono::steady_clock::now();
  // The last step is drawn even inside the pause, so the line can reach its full count.
  if (now < next_ && done < all_) return;
  next_ = now + kRedrawEvery;
  std::string line =
      std::string(kEraseLine) + what_ + ": " + std::to_string(done) + " из " + std::to_string(all_);
  const auto spent = now - start_;
  if (done > 0 && done < all_ && spent >= kEstimateAfter) {
    // Assumes the rest goes at the average rate so far: 25 of 100 steps in 2 s leave 2 * 75 / 25 =
    // 6 s.
    const double left = std::chrono::duration<double>(spent).count() *
                        static_cast<double>(all_ - done) / static_cast<double>(done);
    // Rounds up, so 2.1 s left shows as 3 and not as 2.
    line += ", осталось " + timeText(static_cast<long>(left + 0.999));
  }
  writeAll(line);
  drawn_ = true;
}
