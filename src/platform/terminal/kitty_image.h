#pragma once
// The graphics screen as a kitty image: the framebuffer as a PNG, which the
// terminal scales to the cells given.

#include <string>

#include "platform/graphics/framebuffer.h"

// The APC sequences that send and show it from the cursor over cols x rows
// cells; the terminal is asked not to answer.
std::string kittyImage(const Framebuffer& fb, int cols, int rows);
