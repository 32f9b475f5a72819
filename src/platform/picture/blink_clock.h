#pragma once
// The display adapter's blink: a count of 70 Hz frames, the cursor toggling
// every 8 frames (about 114 ms), characters with the blink bit every 16
// (about 229 ms), both showing in the first half of their period.

#include <cstdint>

#include "platform/picture/pc_picture.h"

// The phases at ms milliseconds since the blink started.
BlinkPhase blinkPhaseAt(int64_t ms);

// Milliseconds from ms until the next frame at which one of the blinks asked
// for changes; -1 when neither is asked for (nothing on the screen blinks).
int64_t msUntilBlinkChange(int64_t ms, bool characters, bool cursor);
