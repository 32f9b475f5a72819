#include "model/name_fold.h"

#include "model/person_name.h"

namespace {

constexpr unsigned char kSmallIe = 0xA5;  // е

constexpr unsigned char foldByte(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
  if (c >= 0x80 && c <= 0x8F) return c + 0x20;            // А..П -> а..п
  if (c >= 0x90 && c <= 0x9F) return c + 0x50;            // Р..Я -> р..я
  if (c == 0xF0 || c == 0xF1) return kSmallIe;            // Ё ё
  if (c == 0xF2 || c == 0xF4 || c == 0xF6) return c + 1;  // Є Ї Ў
  return c;
}

}  // namespace

std::string foldLetterCase(std::string_view cp866) {
  std::string out(cp866);
  for (char& c : out) c = static_cast<char>(foldByte(static_cast<unsigned char>(c)));
  return out;
}

std::string foldName(std::string_view cp866) {
  std::string out(cp866);
  for (char& c : out) {
    unsigned char b = static_cast<unsigned char>(c);
    // The program makes "SMITH" Sмiтн and "Smith" Smith: a letter is taken
    // for its Cyrillic look-alike when either of its cases has one, so names
    // the program stored apart from one typed spelling still meet.
    if ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') {
      const uint8_t upper = cyrillicLookAlike(static_cast<char>(b & ~0x20));
      const uint8_t lower = cyrillicLookAlike(static_cast<char>(b | 0x20));
      if (upper || lower) b = upper ? upper : lower;
    }
    c = static_cast<char>(foldByte(b));
  }
  return out;
}

bool nameStartsWith(std::string_view cp866Name, std::string_view cp866Typed) {
  return cp866Name.size() >= cp866Typed.size() &&
         foldName(cp866Name.substr(0, cp866Typed.size())) == foldName(cp866Typed);
}
