#pragma once
// The hardware cursor's scan lines; a start below the end hides it.

#include <cstdint>

inline constexpr uint8_t kCursorUnderlineStart = 13, kCursorUnderlineEnd = 14;
inline constexpr uint8_t kCursorHiddenStart = 14, kCursorHiddenEnd = 0;

void setCursorShape(uint8_t start, uint8_t end);
