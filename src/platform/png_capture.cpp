/*
 * Saves the framebuffer as a 16-colour palette PNG through libpng. The image goes to a temporary
 * file beside the target, which is renamed to the target's name only once writing, flushing and
 * closing have all succeeded. On a failure after opening, the temporary file is removed and error
 * gets the path with a reason.
 */
#include "platform/png_capture.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/vga_palette.h"

namespace {

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

bool writeTo(std::FILE* file, const Framebuffer& fb) {
  PngWriter w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!w.png) return false;
  w.info = png_create_info_struct(w.png);
  if (!w.info) return false;
  std::vector<png_byte> rows(static_cast<size_t>(kGraphicsWidth / 2) * kGraphicsHeight);
  // Two pixels share a byte, the left one in the high four bits: colours 10 and 3 at x 6 and 7
  // become 0xA3 in the row's byte 3.
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; x += 2)
      rows[y * (kGraphicsWidth / 2) + x / 2] = fb.shownAt(x, y) << 4 | fb.shownAt(x + 1, y);
  std::vector<png_bytep> rowPointers(kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y) rowPointers[y] = &rows[y * (kGraphicsWidth / 2)];

  // libpng reports an error by jumping back here. w and both vectors are built before this point,
  // so the return still destroys them.
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_init_io(w.png, file);
  png_set_IHDR(w.png, w.info, kGraphicsWidth, kGraphicsHeight, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = {kVgaPalette[i].r, kVgaPalette[i].g, kVgaPalette[i].b};
  png_set_PLTE(w.png, w.info, palette, 16);
  png_set_rows(w.png, w.info, rowPointers.data());
  png_write_png(w.png, w.info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

bool writeFramebufferPng(const Framebuffer& fb, const std::string& path, std::string& error) {
  // A half-written file never takes the name: write aside, then rename.
  std::string tmp = path + ".tmp";
  std::FILE* file = std::fopen(tmp.c_str(), "wb");
  if (!file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = writeTo(file, fb);
  // Flush and close run even after a failed write, so the file is closed either way, and a failure
  // in either one prevents the rename.
  ok = std::fflush(file) == 0 && ok;
  int savedErrno = errno;
  ok = std::fclose(file) == 0 && ok;
  if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
  savedErrno = errno ? errno : savedErrno;
  std::remove(tmp.c_str());
  error = path + ": " + (savedErrno ? std::strerror(savedErrno) : "cannot write the image");
  return false;
}
