#pragma once
// What the window must show, drawn here from first principles: a text screen
// from the PC's 8x16 font and the cells of a capture, a graphics screen from
// its capture PNG; each scaled into its box in a black window, every window
// pixel the area-weighted mean of the PC pixels under it.

#include <string>

#include "platform/screen/screen.h"
#include "png_image.h"
#include "x_window.h"

struct PictureBox {
  int x, y, width, height;        // where the picture lands, and its size
  int windowWidth, windowHeight;  // the window around it
};

// Characters with the blink bit shown (blinkShown) or in their background.
// The cursor must be hidden on the screen drawn.
Screenshot textPicture(const TextScreen& screen, bool blinkShown, const PictureBox& at);
Screenshot graphicsPicture(const RgbImage& image, const PictureBox& at);

// Empty when they are equal, each channel within `tolerance`; otherwise how
// many pixels differ and the first.
std::string pictureDifferences(const Screenshot& seen, const Screenshot& want, int tolerance = 0);
