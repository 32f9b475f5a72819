#pragma once
// A framed, filled box written straight into screen memory, in screen
// coordinates: the console window, cursor and attribute are left alone.

#include <cstdint>

// Box flags: bit 0 double frame, bit 1 shadow. Other bits are ignored here.
inline constexpr uint16_t kBoxDouble = 0x01;
inline constexpr uint16_t kBoxShadow = 0x02;
inline constexpr uint8_t kShadowAttr = 0x07;

void drawBox(uint16_t left, uint16_t top, uint16_t right, uint16_t bottom, uint8_t fillAttr,
             uint8_t frameAttr, uint16_t flags);
