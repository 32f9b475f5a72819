// The picture the window host draws, written as "W H\n" and 0xRRGGBB
// pixels, three bytes each, row by row: what the browser page must show.
//   CAPTURE OUT                 a screen the native program captured
//     (NNNN.txt and NNNN.attr, or NNNN.png) at the PC's size; the cursor
//     left out (the capture does not keep it), blinking cells shown
//   SCREEN OUT WIDTH HEIGHT MS  a text screen (its 4000 bytes, then the
//     cursor's column, row, first and last scan line) on an output of
//     WIDTH x HEIGHT, MS milliseconds into the blink, as the window shows it

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/png_image.h"
#include "platform/graphics/framebuffer.h"
#include "platform/picture/pc_picture.h"
#include "platform/picture/screen_picture.h"
#include "platform/text/cp866.h"
#include "platform/text/utf8.h"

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

// The screen's picture on an output of w x h, as the window host draws it.
bool drawOnOutput(const std::string& path, int w, int h, int64_t ms,
                  std::vector<uint32_t>& pixels) {
  std::string bytes = slurp(path);
  if (bytes.size() != kScreenBytes + 4 || w < 1 || h < 1) return false;
  TextScreen screen{};
  std::copy(bytes.begin(), bytes.begin() + kScreenBytes, screen.memory.begin());
  screen.cursorCol = static_cast<uint8_t>(bytes[kScreenBytes]);
  screen.cursorRow = static_cast<uint8_t>(bytes[kScreenBytes + 1]);
  screen.cursorStart = static_cast<uint8_t>(bytes[kScreenBytes + 2]);
  screen.cursorEnd = static_cast<uint8_t>(bytes[kScreenBytes + 3]);
  auto text = std::make_unique<Framebuffer>();
  text->active = false;
  ScreenPicture picture;
  ScreenPicture::Update update = picture.update(screen, *text, ms, w, h);
  pixels.assign(static_cast<size_t>(w) * h, 0xFF000000u);
  for (const PixelRect& area : update.areas)
    picture.scale(area, pixels.data() + static_cast<size_t>(area.y) * w + area.x, w);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 6) {
    std::fputs(
        "usage: web_reference_picture CAPTURE_BASE|PNG OUT\n"
        "       web_reference_picture SCREEN OUT WIDTH HEIGHT MS\n",
        stderr);
    return 2;
  }
  std::string in = argv[1];
  int w, h;
  std::vector<uint32_t> pixels;
  if (argc == 6) {
    w = std::atoi(argv[3]);
    h = std::atoi(argv[4]);
    if (!drawOnOutput(in, w, h, std::atoll(argv[5]), pixels))
      return std::fprintf(stderr, "%s: not a text screen, or no size\n", in.c_str()), 1;
  } else if (in.ends_with(".png")) {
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
