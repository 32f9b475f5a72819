/*
 * Reads a whole font file into memory, takes glyph size, count and table position from whichever
 * of two headers it finds, copies the bitmaps, then walks the Unicode table to map characters to
 * glyph numbers. PsfFont::row looks a character up in that map and points into the copied bitmaps,
 * so readPsfFont must have succeeded first.
 */
#include "psf_font.h"

#include <zlib.h>

namespace {

// The caller makes sure four bytes are there. The top byte is cast before its shift, since as an
// int it could reach the sign bit.
uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

// One character of UTF-8 at d[at], at moved past it; 0xFFFD for a broken one.
char32_t utf8At(const std::vector<uint8_t>& d, size_t& at) {
  const uint8_t b = d[at++];
  const int more = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (more < 0) return 0xFFFD;
  // For E2 96 88, more is 2 and the mask 0x0F leaves 2; the loop then makes 0x96 and 0x2588.
  char32_t u = more == 0 ? b : b & (0x3F >> more);
  for (int k = 0; k < more; ++k) {
    // The offending byte is not consumed, so a 0xFF here still ends the glyph's list.
    if (at >= d.size() || (d[at] & 0xC0) != 0x80) return 0xFFFD;
    u = u << 6 | (d[at++] & 0x3F);
  }
  return u;
}

}  // namespace

const uint8_t* PsfFont::row(char32_t ch, int y) const {
  auto it = glyphOf.find(ch);
  if (it == glyphOf.end()) return nullptr;
  // y must be 0 to height - 1. The pointer lasts only while glyphs is unchanged.
  return &glyphs[(static_cast<size_t>(it->second) * height + y) * bytesPerRow];
}

bool readPsfFont(const std::string& path, PsfFont& font, std::string& error) {
  std::vector<uint8_t> d;
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return error = path + ": cannot open", false;
  uint8_t buffer[8192];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) d.insert(d.end(), buffer, buffer + n);
  gzclose(f);
  if (n < 0) return error = path + ": cannot read", false;

  size_t glyphsAt, count;
  bool utf8;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    if (!(d[2] & 0x06)) return error = path + ": no Unicode table", false;
    font.height = d[3];
    font.bytesPerRow = 1;
    glyphsAt = 4;
    count = d[2] & 0x01 ? 512 : 256;
    utf8 = false;
  } else if (d.size() >= 32 && le32(d, 0) == 0x864AB572) {
    if (!(le32(d, 12) & 1)) return error = path + ": no Unicode table", false;
    glyphsAt = le32(d, 8);
    count = le32(d, 16);
    font.height = static_cast<int>(le32(d, 24));
    // Rows are padded to whole bytes: 9 pixels take (9 + 7) / 8 = 2.
    font.bytesPerRow = static_cast<int>((le32(d, 28) + 7) / 8);
    utf8 = true;
  } else {
    return error = path + ": not a PSF font", false;
  }
  const size_t tableAt = glyphsAt + count * font.height * font.bytesPerRow;
  if (d.size() < tableAt) return error = path + ": cut short", false;
  font.glyphs.assign(d.begin() + static_cast<long>(glyphsAt),
                     d.begin() + static_cast<long>(tableAt));
  // Each glyph's characters, then its sequences (skipped), then its end.
  size_t at = tableAt;
  for (size_t g = 0; g < count && at < d.size(); ++g) {
    bool sequences = false;
    for (;;) {
      char32_t u;
      if (utf8) {
        if (at >= d.size() || d[at] == 0xFF) break;
        if (d[at] == 0xFE) {
          sequences = true;
          ++at;
          continue;
        }
        u = utf8At(d, at);
      } else {
        if (at + 2 > d.size()) break;
        u = d[at] | d[at + 1] << 8;
        at += 2;
        if (u == 0xFFFF) break;
        if (u == 0xFFFE) {
          sequences = true;
          continue;
        }
      }
      if (!sequences) font.glyphOf.emplace(u, static_cast<int>(g));
    }
    // Steps over the 0xFF; the two-byte form has already consumed its end mark.
    if (utf8) ++at;
  }
  return true;
}
