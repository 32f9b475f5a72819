#pragma once
// The CP866 bytes of UTF-8 text, worked out here apart from the program's
// own table so that a file it writes can be checked against them. Knows
// ASCII and the Russian alphabet; anything else fails the test.

#include <cstdint>
#include <string_view>
#include <vector>

std::vector<uint8_t> cp866Bytes(std::string_view utf8);
