// Builds the PC fonts of the graphics screen from the console fonts of the
// system: reads gzipped PSF files (version 1 or 2, with a Unicode table) and
// writes a C++ source with a 256-glyph table for each size, in CP866 order.
//
//   make_pc_fonts FONT8x8.psf.gz REPAIR8x8.psf.gz FONT8x16.psf.gz OUTPUT.cpp
//
// The repair font supplies the few letters that the 8x8 font draws wrongly.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/text/cp866.h"

namespace {

struct PsfFont {
  int width = 0;
  int height = 0;
  int bytesPerGlyph = 0;
  std::vector<uint8_t> glyphs;
  std::map<char32_t, int> glyphOf;  // the first glyph listed for each character
};

bool readGzip(const std::string& path, std::vector<uint8_t>& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[8192];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = n == 0;
  gzclose(f);
  return ok;
}

uint32_t le32(const std::vector<uint8_t>& d, size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<uint32_t>(d[at + 3]) << 24;
}

void note(PsfFont& font, char32_t u, int glyph) {
  font.glyphOf.emplace(u, glyph);
}

// Version 1: a 4-byte header; the table lists 16-bit characters per glyph,
// 0xFFFE starts sequences (skipped), 0xFFFF ends the glyph's entry.
bool parsePsf1(const std::vector<uint8_t>& d, PsfFont& font, std::string& error) {
  int mode = d[2];
  font.width = 8;
  font.height = d[3];
  font.bytesPerGlyph = font.height;
  int count = (mode & 0x01) ? 512 : 256;
  if (!(mode & 0x02 || mode & 0x04)) return error = "no Unicode table", false;
  size_t table = 4 + static_cast<size_t>(count) * font.bytesPerGlyph;
  if (d.size() < table) return error = "truncated glyphs", false;
  font.glyphs.assign(d.begin() + 4, d.begin() + table);
  size_t at = table;
  for (int g = 0; g < count; ++g) {
    bool inSequence = false;
    for (;;) {
      if (at + 2 > d.size()) return error = "truncated Unicode table", false;
      char32_t u = d[at] | d[at + 1] << 8;
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) inSequence = true;
      if (!inSequence) note(font, u, g);
    }
  }
  return true;
}

// Version 2: a 32-byte header; the table lists UTF-8 characters per glyph,
// 0xFE starts sequences (skipped), 0xFF ends the glyph's entry.
bool parsePsf2(const std::vector<uint8_t>& d, PsfFont& font, std::string& error) {
  if (d.size() < 32) return error = "truncated header", false;
  uint32_t headerSize = le32(d, 8), flags = le32(d, 12), count = le32(d, 16);
  font.bytesPerGlyph = le32(d, 20);
  font.height = le32(d, 24);
  font.width = le32(d, 28);
  if (!(flags & 1)) return error = "no Unicode table", false;
  size_t table = headerSize + static_cast<size_t>(count) * font.bytesPerGlyph;
  if (d.size() < table) return error = "truncated glyphs", false;
  font.glyphs.assign(d.begin() + headerSize, d.begin() + table);
  size_t at = table;
  for (uint32_t g = 0; g < count; ++g) {
    bool inSequence = false;
    while (at < d.size() && d[at] != 0xFF) {
      if (d[at] == 0xFE) {
        inSequence = true;
        ++at;
        continue;
      }
      size_t i = at;
      char32_t u = cp866_detail::decodeUtf8(reinterpret_cast<const char*>(d.data()), i);
      at = i;
      if (!inSequence) note(font, u, static_cast<int>(g));
    }
    ++at;
  }
  return true;
}

bool loadFont(const std::string& path, PsfFont& font, std::string& error) {
  std::vector<uint8_t> d;
  if (!readGzip(path, d)) return error = "cannot read", false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) return parsePsf1(d, font, error);
  if (d.size() >= 4 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86)
    return parsePsf2(d, font, error);
  return error = "not a PSF font", false;
}

// Look-alikes for PC glyphs that some console fonts file under a neighbour.
char32_t lookAlike(char32_t u) {
  switch (u) {
    case 0x25BA:
      return 0x25B6;  // ► as ▶
    case 0x25C4:
      return 0x25C0;  // ◄ as ◀
    case 0x00A0:
      return U' ';
    default:
      return 0;
  }
}

// The 8x8 font of the console fonts keeps Г, П and Ф in slots whose bitmaps
// are box-drawing pieces; these come from the repair font.
constexpr char32_t kMisdrawnIn8x8[] = {U'Г', U'П', U'Ф'};

bool misdrawnIn8x8(char32_t u) {
  for (char32_t m : kMisdrawnIn8x8)
    if (m == u) return true;
  return false;
}

// The glyph rows of a CP866 code in font, or nothing when the font lacks it.
const uint8_t* findGlyph(const PsfFont& font, int code) {
  char32_t u = kCp866ToUnicode[code];
  auto it = font.glyphOf.find(u);
  if (it == font.glyphOf.end() && lookAlike(u)) it = font.glyphOf.find(lookAlike(u));
  if (it == font.glyphOf.end()) return nullptr;
  return &font.glyphs[static_cast<size_t>(it->second) * font.bytesPerGlyph];
}

void writeRows(std::ofstream& out, const uint8_t (&rows)[16], int height) {
  out << "    {";
  for (int row = 0; row < height; ++row) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", rows[row]);
    out << hex << (row + 1 < height ? ", " : "");
  }
  out << "},\n";
}

// Both tables, one byte a row (8 pixels wide, the leftmost pixel in the top
// bit). 0x00 is blank. A glyph the 8x16 font lacks is the 8x8 one at double
// height, so every code shows something; one missing from both is blank.
bool writeTables(std::ofstream& out, const PsfFont& font8, const PsfFont& repair8,
                 const PsfFont& font16, std::string& error) {
  if (font8.width != 8 || font8.height != 8 || repair8.width != 8 || repair8.height != 8)
    return error = "expected an 8x8 font", false;
  if (font16.width != 8 || font16.height != 16) return error = "expected an 8x16 font", false;
  uint8_t glyph8[256][16]{};
  out << "extern const uint8_t kPcFont8x8[256][8] = {\n";
  for (int code = 0; code < 256; ++code) {
    const uint8_t* g = code ? findGlyph(font8, code) : nullptr;
    if (code && misdrawnIn8x8(kCp866ToUnicode[code])) {
      g = findGlyph(repair8, code);
      if (!g) return error = "the repair font lacks a letter it is read for", false;
    }
    for (int row = 0; g && row < 8; ++row) glyph8[code][row] = g[row];
    writeRows(out, glyph8[code], 8);
  }
  out << "};\n\nextern const uint8_t kPcFont8x16[256][16] = {\n";
  for (int code = 0; code < 256; ++code) {
    uint8_t rows[16]{};
    const uint8_t* g = code ? findGlyph(font16, code) : nullptr;
    for (int row = 0; row < 16; ++row) rows[row] = g ? g[row] : glyph8[code][row / 2];
    writeRows(out, rows, 16);
  }
  out << "};\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(
        stderr,
        "usage: make_pc_fonts FONT8x8.psf.gz REPAIR8x8.psf.gz FONT8x16.psf.gz OUTPUT.cpp\n");
    return 2;
  }
  PsfFont font8, repair8, font16;
  std::string error;
  if (!loadFont(argv[1], font8, error) || !loadFont(argv[2], repair8, error) ||
      !loadFont(argv[3], font16, error)) {
    std::fprintf(stderr, "make_pc_fonts: %s\n", error.c_str());
    return 1;
  }
  std::string tmp = std::string(argv[4]) + ".tmp";
  std::ofstream out(tmp, std::ios::binary);
  out << "// Generated by make_pc_fonts from " << argv[1] << ", " << argv[2] << " and " << argv[3]
      << ".\n"
      << "#include \"platform/graphics/pc_fonts.h\"\n\n";
  if (!writeTables(out, font8, repair8, font16, error)) {
    std::fprintf(stderr, "make_pc_fonts: %s\n", error.c_str());
    std::remove(tmp.c_str());
    return 1;
  }
  out.close();
  if (!out || std::rename(tmp.c_str(), argv[4]) != 0) {
    std::fprintf(stderr, "make_pc_fonts: cannot write %s\n", argv[4]);
    return 1;
  }
  return 0;
}
