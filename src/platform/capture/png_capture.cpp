/*
 * Encodes the framebuffer through libpng as a 4-bit palette image, into an open file or into a
 * string. Both public functions share one encoder, which packs the pixels, sets up the output and
 * writes the picture in a single call. The file version writes to a temporary name beside the
 * target and renames it only after encoding, flushing and closing have all succeeded. The memory
 * version returns an empty string on failure.
 */
#include "platform/capture/png_capture.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/files/system_error_text.h"
#include "platform/graphics/vga_palette.h"

namespace {

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Frees both structures on every return from encode; libpng accepts pointers that are still
  // null, as after a failed creation.
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// Where the encoded bytes go: a file or memory.
struct PngOutput {
  std::FILE* file = nullptr;
  std::string* bytes = nullptr;
};

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  // The pointer given to png_set_write_fn comes back here, so the string must outlive the
  // encoding.
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

bool encode(const PngOutput& output, const Framebuffer& fb) {
  PngWriter w;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!w.png) return false;
  w.info = png_create_info_struct(w.png);
  if (!w.info) return false;
  // One byte holds two pixels, the left one in the high half: colours 3 and 10 become 0x3A. A row
  // takes 320 bytes.
  std::vector<png_byte> rows(static_cast<size_t>(kGraphicsWidth / 2) * kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y)
    for (int x = 0; x < kGraphicsWidth; x += 2)
      rows[y * (kGraphicsWidth / 2) + x / 2] = fb.shownAt(x, y) << 4 | fb.shownAt(x + 1, y);
  std::vector<png_bytep> rowPointers(kGraphicsHeight);
  for (int y = 0; y < kGraphicsHeight; ++y) rowPointers[y] = &rows[y * (kGraphicsWidth / 2)];

  // A libpng error in the calls below jumps back here. The vectors and w are built before this
  // point, so the return destroys them normally.
  if (setjmp(png_jmpbuf(w.png))) return false;
  if (output.file)
    png_init_io(w.png, output.file);
  else
    png_set_write_fn(w.png, output.bytes, appendBytes, noFlush);
  // An indexed picture of large flat areas packs best unfiltered.
  png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(w.png, 9);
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
    error = path + ": " + systemErrorText(errno);
    return false;
  }
  bool ok = encode({file, nullptr}, fb);
  // The call stands before ok so that it runs even after a failed encoding; the same order below
  // makes sure the file is closed.
  ok = std::fflush(file) == 0 && ok;
  int savedErrno = errno;
  ok = std::fclose(file) == 0 && ok;
  if (ok && std::rename(tmp.c_str(), path.c_str()) == 0) return true;
  savedErrno = errno ? errno : savedErrno;
  std::remove(tmp.c_str());
  error = path + ": " + (savedErrno ? systemErrorText(savedErrno) : "картинка не записывается");
  return false;
}

std::string framebufferPng(const Framebuffer& fb) {
  std::string bytes;
  // A failure midway may leave part of a picture in the string, which must not pass for a whole
  // one.
  if (!encode({nullptr, &bytes}, fb)) bytes.clear();
  return bytes;
}
