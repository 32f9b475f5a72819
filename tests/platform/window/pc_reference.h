#pragma once
// What the window must show, drawn here from first principles: a text screen
// from the PC's 8x16 font and the cells of a capture, a graphics screen from
// its capture PNG; each scaled and placed in a black window.

#include <string>

#include "platform/screen/screen.h"
#include "png_image.h"
#include "x_window.h"

struct Placement {
  int scaleX, scaleY;  // each PC pixel a scaleX x scaleY block
  int x, y;            // where the picture's top-left lands
  int width, height;   // the window
};

// Characters with the blink bit shown (blinkShown) or in their background.
// The cursor must be hidden on the screen drawn.
Screenshot textPicture(const TextScreen& screen, bool blinkShown, const Placement& at);
Screenshot graphicsPicture(const RgbImage& image, const Placement& at);

// Empty when they are equal; otherwise how many pixels differ and the first.
std::string pictureDifferences(const Screenshot& seen, const Screenshot& want);
