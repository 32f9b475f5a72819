#pragma once
// The graphics screen as a sixel image in its own 16 colours: the VGA
// palette sent as the image's colour registers and the pixels scaled by
// whole, or nearly whole, steps so that every pixel keeps a colour of the
// screen and the runs of one colour stay long.

#include <string>

#include "platform/graphics/framebuffer.h"

// The whole DCS sequence, colour registers 0-15 for the VGA colours; each
// band its commonest colour across it and the others over that, in sixel
// repeats.
std::string sixelImage(const Framebuffer& fb, int width, int height);
