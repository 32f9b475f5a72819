#include "cli/class/access_codes.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <set>

#include "platform/text/utf8.h"

namespace {

// count random bytes; false when the system cannot give them.
bool randomBytes(uint8_t* out, size_t count) {
  while (count > 0) {
    ssize_t got = ::getrandom(out, count, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out += got;
    count -= static_cast<size_t>(got);
  }
  return true;
}

// A symbol of the alphabet, each as likely as the next: bytes past the last
// whole multiple of its size are drawn again.
bool randomSymbol(char& symbol) {
  const unsigned n = kCodeAlphabet.size(), limit = 256 / n * n;
  for (;;) {
    uint8_t byte;
    if (!randomBytes(&byte, 1)) return false;
    if (byte < limit) {
      symbol = kCodeAlphabet[byte % n];
      return true;
    }
  }
}

// The Latin letter or digit a typed character stands for, 0 for none.
char latinOf(char32_t c) {
  if (c < 0x80) {
    char a = static_cast<char>(c);
    return a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a;
  }
  // The Cyrillic letters that look like a symbol of the alphabet.
  static constexpr struct {
    char32_t upper, lower;
    char latin;
  } kTwins[] = {{U'А', U'а', 'A'}, {U'В', U'в', 'B'}, {U'Е', U'е', 'E'}, {U'К', U'к', 'K'},
                {U'М', U'м', 'M'}, {U'Н', U'н', 'H'}, {U'О', U'о', 'O'}, {U'Р', U'р', 'P'},
                {U'С', U'с', 'C'}, {U'Т', U'т', 'T'}, {U'У', U'у', 'Y'}, {U'Х', U'х', 'X'},
                {U'З', U'з', '3'}};
  for (const auto& twin : kTwins)
    if (c == twin.upper || c == twin.lower) return twin.latin;
  return 0;
}

}  // namespace

std::vector<std::string> makeAccessCodes(size_t count) {
  std::set<std::string> made;
  std::vector<std::string> codes;
  while (codes.size() < count) {
    std::string code;
    for (size_t i = 0; i < 2 * kCodeGroup; ++i) {
      if (i == kCodeGroup) code += '-';
      char symbol;
      if (!randomSymbol(symbol)) return {};
      code += symbol;
    }
    if (made.insert(code).second) codes.push_back(code);
  }
  return codes;
}

std::string normalizedCode(std::string_view typed) {
  std::string symbols;
  for (size_t i = 0; i < typed.size();) {
    Utf8Char d = decodeUtf8(typed.substr(i));
    if (d.status != Utf8Status::Ok) return "";
    i += d.length;
    const char32_t c = d.c;
    if (c == U' ' || c == U'-' || c == U'\t') continue;
    char latin = latinOf(c);
    if (latin == 0 || kCodeAlphabet.find(latin) == std::string_view::npos) return "";
    symbols += latin;
    if (symbols.size() > 2 * kCodeGroup) return "";
  }
  if (symbols.size() != 2 * kCodeGroup) return "";
  return symbols.substr(0, kCodeGroup) + "-" + symbols.substr(kCodeGroup);
}

std::string makeSecret() {
  uint8_t bytes[16];
  if (!randomBytes(bytes, sizeof bytes)) return "";
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

bool sameSecret(std::string_view a, std::string_view b) {
  // Every byte of a is looked at whatever b holds, so the time says nothing
  // of how much of a guess was right.
  volatile uint8_t differ = a.size() == b.size() ? 0 : 1;
  for (size_t i = 0; i < a.size(); ++i)
    differ = differ | static_cast<uint8_t>(a[i] ^ (i < b.size() ? b[i] : ~a[i]));
  return differ == 0;
}
