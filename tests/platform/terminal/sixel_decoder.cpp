/*
 * Turns a sixel string back into a grid of colour register numbers. readSixel checks the
 * introducer, takes the size from the raster attributes, then walks the data with a current
 * colour, column and band until the next ESC. The helper and the main loop advance the same index,
 * so each step begins where the last one stopped. After the introducer a fault is noted but
 * reading goes on.
 */
#include "sixel_decoder.h"

namespace {

// Leaves i on the first byte that is not a digit; with no digits there it returns 0 and i stays
// put.
int numberAt(const std::string& s, size_t& i) {
  int n = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') n = n * 10 + (s[i++] - '0');
  return n;
}

}  // namespace

SixelPicture readSixel(const std::string& s, std::string& fault) {
  SixelPicture pic;
  // Keeps the first fault only, since later ones may just follow from it.
  auto fail = [&](std::string what) {
    if (fault.empty()) fault = std::move(what);
  };
  size_t i = s.find('q');
  if (s.compare(0, 2, "\x1bP") != 0 || i == std::string::npos) {
    fail("not a DCS sixel sequence");
    return pic;
  }
  ++i;
  if (i >= s.size() || s[i] != '"') fail("raster attributes first");
  ++i;
  numberAt(s, i);  // the pixel aspect, 1:1
  // Each bare step skips one separator: "1;1;640;480 gives width 640 and height 480.
  ++i;
  numberAt(s, i);
  ++i;
  pic.width = numberAt(s, i);
  ++i;
  pic.height = numberAt(s, i);
  pic.pixels.assign(static_cast<size_t>(pic.width) * pic.height, -1);
  int colour = 0, x = 0, band = 0;
  while (i < s.size() && s[i] != '\x1b') {
    char c = s[i];
    if (c == '#') {
      ++i;
      colour = numberAt(s, i);
      if (i < s.size() && s[i] == ';') {
        ++i;
        if (numberAt(s, i) != 2) fail("colours in RGB");
        int rgb[3];
        for (int& v : rgb) {
          ++i;
          v = numberAt(s, i);
        }
        // Components are stored as sent, without scaling.
        pic.registers[colour] = {static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]),
                                 static_cast<uint8_t>(rgb[2])};
      }
      // i is already on the byte after the number, which the step at the end of the loop would
      // skip.
      continue;
    }
    // A repeat such as !5~ leaves 5 here and ~ in c, so the painting branch below draws five equal
    // columns.
    int repeat = 1;
    if (c == '!') {
      ++i;
      repeat = numberAt(s, i);
      c = i < s.size() ? s[i] : '\0';
    }
    if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      ++band;
    } else if (c >= '?' && c <= '~') {
      // The byte less '?' holds six pixels, lowest bit on top: 'A' gives 2, so only bit 1 is set,
      // which in band 2 is row 13.
      for (int k = 0; k < repeat; ++k, ++x)
        for (int bit = 0; bit < 6; ++bit)
          if ((c - '?') >> bit & 1) {
            int y = band * 6 + bit;
            if (x < pic.width && y < pic.height)
              pic.pixels[static_cast<size_t>(y) * pic.width + x] = colour;
            else
              fail("a pixel outside the image at " + std::to_string(x) + "," + std::to_string(y));
          }
    } else {
      fail("unexpected byte " + std::to_string(int{c}) + " at " + std::to_string(i));
    }
    ++i;
  }
  // The length is tested first because substr throws when i is past the end.
  if (i > s.size() || s.substr(i) != "\x1b\\") fail("the sequence does not end in ST");
  return pic;
}
