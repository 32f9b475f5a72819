#pragma once
// The PC's running clock: milliseconds from an arbitrary start, never going
// back. Time between keys is measured here, so that a test can stop the
// clock and move it on by hand between two keys.

#include <cstdint>

uint64_t clockMs();

// Tests: the clock stands still while held, and moves only by moveClockOn.
void holdClock(bool held);
void moveClockOn(unsigned ms);
