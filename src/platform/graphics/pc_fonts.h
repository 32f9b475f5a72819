#pragma once
// The PC's bitmap fonts in CP866 order, generated at build time from the
// system's console fonts: one byte a row, the leftmost pixel in the top bit.

#include <cstdint>

extern const uint8_t kPcFont8x8[256][8];
extern const uint8_t kPcFont8x16[256][16];
