#include "platform/picture/blink_clock.h"

namespace {

constexpr int64_t kFramesPerSecond = 70;
constexpr int64_t kCursorFrames = 8;
constexpr int64_t kCharacterFrames = 16;

int64_t frameAt(int64_t ms) {
  return ms * kFramesPerSecond / 1000;
}

// The first millisecond at which frame f has begun.
int64_t msOfFrame(int64_t f) {
  return (f * 1000 + kFramesPerSecond - 1) / kFramesPerSecond;
}

int64_t nextToggleFrame(int64_t frame, int64_t period) {
  return (frame / period + 1) * period;
}

}  // namespace

BlinkPhase blinkPhaseAt(int64_t ms) {
  int64_t f = frameAt(ms);
  return {(f / kCharacterFrames) % 2 == 0, (f / kCursorFrames) % 2 == 0};
}

int64_t msUntilBlinkChange(int64_t ms, bool characters, bool cursor) {
  if (!characters && !cursor) return -1;
  int64_t f = frameAt(ms);
  // The cursor's period divides the characters', so it alone decides when it blinks.
  int64_t next = nextToggleFrame(f, cursor ? kCursorFrames : kCharacterFrames);
  return msOfFrame(next) - ms;
}
