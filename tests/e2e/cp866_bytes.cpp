/*
 * Turns UTF-8 into CP866 one character at a time, by offsets within runs of the alphabet; a
 * character outside them fails the test and is left out of the result.
 */
#include "cp866_bytes.h"

#include <gtest/gtest.h>

#include "platform/text/utf8.h"

namespace {

// А-П 80-8F, Р-Я 90-9F, а-п A0-AF, р-я E0-EF, Ё F0, ё F1.
int code(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  if (c >= U'А' && c <= U'Я') return 0x80 + static_cast<int>(c - U'А');
  if (c >= U'а' && c <= U'п') return 0xA0 + static_cast<int>(c - U'а');
  // The small letters come in two runs: п is A0 + 15 = AF, but р starts again at E0.
  if (c >= U'р' && c <= U'я') return 0xE0 + static_cast<int>(c - U'р');
  if (c == U'Ё') return 0xF0;
  if (c == U'ё') return 0xF1;
  return -1;
}

}  // namespace

std::vector<uint8_t> cp866Bytes(std::string_view utf8) {
  std::vector<uint8_t> out;
  // No increment here: the decoder moves i past the character it read.
  for (size_t i = 0; i < utf8.size();) {
    char32_t c = decodeUtf8Lenient(utf8, i);
    int byte = code(c);
    EXPECT_GE(byte, 0) << "no CP866 code here for U+" << std::hex << static_cast<uint32_t>(c);
    if (byte >= 0) out.push_back(static_cast<uint8_t>(byte));
  }
  return out;
}
