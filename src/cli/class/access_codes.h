#pragma once
// The pupils' one-use codes: random, read aloud and typed without a
// look-alike (no 0/O, 1/I, 8/B, 5/S, 2/Z), and taken back whatever keyboard
// layout typed them, since the letters all have Cyrillic twins.

#include <string>
#include <string_view>
#include <vector>

// Two groups of five symbols, "K7M2X-R9PTA": 18^10 codes, 41.7 bits.
inline constexpr std::string_view kCodeAlphabet = "23456789ACEHKMPTXY";
inline constexpr size_t kCodeGroup = 5;

// count new codes, all different, from the system's random source; empty
// (with errno set) when it fails.
std::vector<std::string> makeAccessCodes(size_t count);

// A code as typed (UTF-8: either letter case, Cyrillic twins, spaces and
// dashes anywhere) in its printed form, or empty when it cannot be one.
std::string normalizedCode(std::string_view typed);

// A fresh secret of 128 bits as 32 hexadecimal digits; empty when the random
// source fails.
std::string makeSecret();

// a == b in a time that depends on their lengths only.
bool sameSecret(std::string_view a, std::string_view b);
