#pragma once
// What a terminal too small for the PC's 80x25 screen shows instead of it.

#include <string>

inline constexpr int kNeededCols = 80;
inline constexpr int kNeededRows = 25;

// An unknown size (0) is taken to be large enough.
bool tooSmall(int cols, int rows);

// The bytes that clear the terminal and centre the notice in it.
std::string renderSizeNotice(int cols, int rows);
