#pragma once
// A console font file (gzipped PSF, version 1 or 2, with its Unicode table)
// read for the tests' own picture of the PC's glyphs.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PsfFont {
  int height = 0;
  int bytesPerRow = 0;
  std::vector<uint8_t> glyphs;
  std::map<char32_t, int> glyphOf;  // the first glyph listed for each character

  // Row y of the character's glyph, the leftmost pixel in the top bit of
  // its first byte; nothing when the font lacks the character.
  const uint8_t* row(char32_t ch, int y) const;
};

// False, and why in error, for a file that cannot be read as one.
bool readPsfFont(const std::string& path, PsfFont& font, std::string& error);
