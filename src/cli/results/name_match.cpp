#include "cli/results/name_match.h"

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

std::string foldName(std::string_view cp866) {
  std::string out(cp866);
  for (char& c : out) c = static_cast<char>(foldByte(static_cast<unsigned char>(c)));
  return out;
}

bool nameContains(std::string_view cp866Name, std::string_view foldedText) {
  return foldName(cp866Name).find(foldedText) != std::string::npos;
}
