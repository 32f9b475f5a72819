#pragma once
// Colour attributes that recur across the program's screens.

#include <cstdint>

// Yellow on blue: the title and hint lines over the blue screen, the text of
// a notice.
inline constexpr uint8_t kHintAttr = 0x1E;
// Black on cyan with a yellow-on-black bar: the short menu lists.
inline constexpr uint8_t kMenuListAttr = 0x30;
inline constexpr uint8_t kMenuListBarAttr = 0x0E;
