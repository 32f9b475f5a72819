#pragma once
// The graphics screen as a sixel image in its own 16 colours: the VGA
// palette sent as the image's colour registers and the pixels scaled by
// whole, or nearly whole, steps so that every pixel keeps a colour of the
// screen and the runs of one colour stay long.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/framebuffer.h"

// The shown colour of each pixel of the screen scaled to width x height, row
// by row. Growing repeats each pixel; shrinking keeps, of the pixels that
// merge, a colour other than the background's where there is one, so thin
// lines do not vanish.
std::vector<uint8_t> scaledPixels(const Framebuffer& fb, int width, int height);

// The whole DCS sequence, colour registers 0-15 for the VGA colours; each
// colour's run of a band in sixel repeats.
std::string sixelImage(const Framebuffer& fb, int width, int height);
