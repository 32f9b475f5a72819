#pragma once
// A sixel image read back as a terminal would paint it: its declared size,
// its colour registers and the register each pixel was last set in.

#include <map>
#include <string>
#include <vector>

#include "platform/graphics/vga_palette.h"

struct SixelPicture {
  int width = 0, height = 0;
  std::map<int, Rgb> registers;
  std::vector<int> pixels;  // -1: never set
  int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// `fault` says what in the sequence is not as our images are written (raster
// attributes first, RGB registers, no pixel outside the declared size), or
// stays empty.
SixelPicture readSixel(const std::string& s, std::string& fault);
