/*
 * Pins the CP866 code page down from both sides: bytes and glyphs written out by hand fix what
 * literals and the display table give, and the reverse lookup is then checked against that same
 * table.
 */
#include "platform/text/cp866.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/pc_test.h"

namespace {

TEST(Cp866, LiteralsConvertAtCompileTime) {
  const char* s = "Выход откpыток ЁёЯя"_cp866;
  // The p is a Latin letter and stays 0x70; the Cyrillic one would be 0xE0.
  const unsigned char expected[] = {0x82, 0xEB, 0xE5, 0xAE, 0xA4, 0x20, 0xAE, 0xE2, 0xAA, 0x70,
                                    0xEB, 0xE2, 0xAE, 0xAA, 0x20, 0xF0, 0xF1, 0x9F, 0xEF};
  ASSERT_EQ(std::strlen(s), sizeof expected);
  EXPECT_EQ(std::memcmp(s, expected, sizeof expected), 0);
}

TEST(Cp866, DisplayTableRanges) {
  struct Range {
    int first;
    std::string glyphs;
  };
  const Range ranges[] = {
      {0x00, " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"},
      {0x7F, "⌂"},
      {0xB0, "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"},
      {0xF0,
       "Ёё"
       "ЄєЇїЎў°∙·√№¤■\u00A0"},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(testing::Message() << "codes from 0x" << std::hex << r.first);
    std::string bytes;
    for (int i = 0; i < 48 && r.first + i < 256; ++i) bytes += static_cast<char>(r.first + i);
    // Sizes count UTF-8 bytes, so the comparison ends with the listed glyphs: at 0x7F it takes the
    // 3 bytes of one character.
    EXPECT_EQ(utf8(bytes).substr(0, r.glyphs.size()), r.glyphs);
  }
}

TEST(Cp866, EveryCodeDisplaysAsOnePrintableCharacter) {
  for (int code = 0; code < 256; ++code) {
    char32_t u = kCp866ToUnicode[code];
    EXPECT_TRUE(u >= 0x20 && u != 0x7F && !(u >= 0x80 && u < 0xA0)) << std::hex << code;
  }
}

TEST(Cp866, InputRoundTripsEveryDisplayedCharacter) {
  // Code 0 shows as a space as well, so it cannot come back to itself.
  for (int code = 0x01; code < 256; ++code)
    EXPECT_EQ(unicodeToCp866(kCp866ToUnicode[code]), code) << std::hex << code;
  EXPECT_EQ(unicodeToCp866(U' '), 0x20);  // never the blank 0x00
  EXPECT_EQ(unicodeToCp866(U'€'), -1);
  EXPECT_EQ(unicodeToCp866(U'ǅ'), -1);
  EXPECT_EQ(unicodeToCp866(0), -1);
}

}  // namespace
