#pragma once
// The chart as the program must draw it for a result, drawn in this process
// by the program's own chart code, to hold its captures and printouts
// against.

#include <array>
#include <cstdint>
#include <string>

#include "platform/graphics/framebuffer.h"

// The framebuffer after drawing the chart of `name` (UTF-8) with these
// scores; a test failure when nothing was drawn.
const Framebuffer& chartFor(const std::string& name, const std::array<uint8_t, 5>& scores);
