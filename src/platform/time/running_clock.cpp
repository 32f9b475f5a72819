/*
 * Reads milliseconds from the monotonic clock, or from a frozen value that holdClock captures and
 * moveClockOn advances.
 */
#include "platform/time/running_clock.h"

#include <time.h>

namespace {
bool held = false;
uint64_t heldAt = 0;

uint64_t steadyMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}
}  // namespace

uint64_t clockMs() {
  return held ? heldAt : steadyMs();
}

void holdClock(bool hold) {
  // Holding again while held keeps the moment already reached.
  if (hold && !held) heldAt = steadyMs();
  held = hold;
}

void moveClockOn(unsigned ms) {
  heldAt += ms;
}
