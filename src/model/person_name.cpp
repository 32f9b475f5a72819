/*
 * Rewrites the current name in place, one CP866 byte for another, so its length never changes. A
 * table built at compile time turns Latin look-alikes into Cyrillic, and a second pass then sets
 * the case of each word.
 */
#include "model/person_name.h"

#include <array>
#include <cstdint>

#include "model/test_record.h"

namespace {

// The CP866 letter each Latin look-alike becomes; 0 for the rest.
constexpr std::array<uint8_t, 128> kCyrillicFor = [] {
  std::array<uint8_t, 128> table{};
  constexpr struct {
    char latin;
    uint8_t cyrillic;
  } kLookAlikes[] = {
      {'A', 0x80}, {'B', 0x82}, {'C', 0x91}, {'E', 0x85}, {'H', 0x8D}, {'K', 0x8A}, {'M', 0x8C},
      {'O', 0x8E}, {'P', 0x90}, {'T', 0x92}, {'X', 0x95}, {'a', 0xA0}, {'c', 0xE1}, {'e', 0xA5},
      {'k', 0xAA}, {'o', 0xAE}, {'p', 0xE0}, {'x', 0xE5}, {'y', 0xE3},
  };
  for (const auto& pair : kLookAlikes) table[static_cast<uint8_t>(pair.latin)] = pair.cyrillic;
  return table;
}();

}  // namespace

uint8_t cyrillicLookAlike(char latin) {
  // Unsigned, so that CP866 letters from 0x80 up fail the range check instead of becoming negative
  // indexes.
  const uint8_t b = static_cast<uint8_t>(latin);
  return b < 128 ? kCyrillicFor[b] : 0;
}

void normalizeName() {
  std::string& name = *CurrentTest.personName;
  for (char& c : name)
    if (uint8_t cyrillic = cyrillicLookAlike(c)) c = static_cast<char>(cyrillic);

  bool wordStart = true;
  for (char& c : name) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b == ' ') {
      wordStart = true;
      continue;
    }
    // Lower-case Cyrillic lies in two runs at different distances from the capitals. A typed Latin
    // c is already 0xE1 here, and less 0x50 gives 0x91, the capital С.
    if (wordStart) {
      if (b >= 0xA0 && b <= 0xAF)
        b -= 0x20;  // а..п
      else if (b >= 0xE0 && b <= 0xEF)
        b -= 0x50;  // р..я
    } else {
      if (b >= 'A' && b <= 'Z')
        b += 0x20;
      else if (b >= 0x80 && b <= 0x8F)
        b += 0x20;  // А..П
      else if (b >= 0x90 && b <= 0x9F)
        b += 0x50;  // Р..Я
    }
    c = static_cast<char>(b);
    wordStart = false;
  }
}
