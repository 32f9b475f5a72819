// The picture the window host draws for a screen the native program captured
// (NNNN.txt and NNNN.attr, or NNNN.png), written as "W H\n" and 0xRRGGBB
// pixels, three bytes each, row by row: what the browser page must show.
// The cursor is left out (the capture does not keep it); blinking cells show.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/png_image.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"
#include "platform/picture/pc_picture.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int cp866Code(char32_t u) {
  for (int code = 0; code < 256; ++code)
    if (kCp866ToUnicode[code] == u) return code;
  return -1;
}

bool readTextCapture(const std::string& base, TextScreen& screen) {
  std::istringstream chars(slurp(base + ".txt")), attrs(slurp(base + ".attr"));
  std::string line, hex;
  screen.cursorStart = 1;
  screen.cursorEnd = 0;  // hidden
  for (int row = 1; row <= kScreenRows; ++row) {
    if (!std::getline(chars, line) || !std::getline(attrs, hex) || hex.size() != 160) return false;
    std::u32string text = utf8ToU32(line);
    if (text.size() != kScreenCols) return false;
    for (int col = 1; col <= kScreenCols; ++col) {
      int code = cp866Code(text[col - 1]);
      if (code < 0) return false;
      screen.charAt(col, row) = static_cast<uint8_t>(code);
      screen.attrAt(col, row) =
          static_cast<uint8_t>(std::stoi(hex.substr((col - 1) * 2, 2), nullptr, 16));
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: web_reference_picture CAPTURE_BASE|PNG OUT\n", stderr);
    return 2;
  }
  std::string in = argv[1];
  int w, h;
  std::vector<uint32_t> pixels;
  if (in.ends_with(".png")) {
    std::string error;
    auto image = readPng(in, error);
    if (!image) return std::fprintf(stderr, "%s\n", error.c_str()), 1;
    w = image->width;
    h = image->height;
    pixels = image->pixels;
  } else {
    TextScreen screen{};
    if (!readTextCapture(in, screen))
      return std::fprintf(stderr, "%s: no text capture\n", in.c_str()), 1;
    w = kTextPictureWidth;
    h = kTextPictureHeight;
    pixels.resize(w * h);
    drawTextPicture(screen, {.characters = true, .cursor = false}, pixels.data());
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << w << ' ' << h << '\n';
  for (uint32_t p : pixels)
    out.put(static_cast<char>(p >> 16 & 0xFF))
        .put(static_cast<char>(p >> 8 & 0xFF))
        .put(static_cast<char>(p & 0xFF));
  return out ? 0 : 1;
}
