#pragma once
// UTF-8, one module for the program, its tests and its tools: encoding a
// character, decoding strictly (typed input, the build's own sources), and
// decoding leniently (text read back for display, a bad byte as U+FFFD).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class Utf8Status { Ok, Incomplete, Invalid };

struct Utf8Char {
  Utf8Status status;
  char32_t c;          // when Ok
  std::size_t length;  // bytes taken: the sequence when Ok, those to drop when Invalid
};

// The length of the sequence a lead byte starts, 0 for a byte that starts none.
constexpr std::size_t utf8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The character s starts with, strictly: overlong forms, surrogates and
// values past U+10FFFF are Invalid; a sequence cut short by the end of s is
// Incomplete. A byte that breaks a sequence is not dropped with it, so that
// it is read afresh.
constexpr Utf8Char decodeUtf8(std::string_view s) {
  if (s.empty()) return {Utf8Status::Incomplete, 0, 0};
  auto at = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
  std::size_t n = utf8SequenceLength(at(0));
  if (n == 0) return {Utf8Status::Invalid, 0, 1};
  if (n == 1) return {Utf8Status::Ok, at(0), 1};
  char32_t c = at(0) & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if (k == s.size()) return {Utf8Status::Incomplete, 0, 0};
    if ((at(k) & 0xC0) != 0x80) return {Utf8Status::Invalid, 0, k};
    c = c << 6 | (at(k) & 0x3F);
  }
  bool overlong = (n == 3 && c < 0x800) || (n == 4 && c < 0x10000);
  bool outside = (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
  if (overlong || outside) return {Utf8Status::Invalid, 0, n};
  return {Utf8Status::Ok, c, n};
}

inline constexpr char32_t kReplacementChar = 0xFFFD;

// The character at i, advancing i past it; anything malformed is one
// U+FFFD for the bytes it spans.
constexpr char32_t decodeUtf8Lenient(std::string_view s, std::size_t& i) {
  Utf8Char d = decodeUtf8(s.substr(i));
  if (d.status == Utf8Status::Ok) {
    i += d.length;
    return d.c;
  }
  i += d.status == Utf8Status::Incomplete ? s.size() - i : d.length;
  return kReplacementChar;
}

inline void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// How many characters a UTF-8 text shows as (one per code point).
constexpr std::size_t utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += (static_cast<uint8_t>(c) & 0xC0) != 0x80;
  return n;
}

// The characters of s, decoded leniently.
inline std::u32string utf8ToU32(std::string_view s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) out += decodeUtf8Lenient(s, i);
  return out;
}
