#pragma once
// What a terminal too small for the PC's 80x25 screen is asked and shown
// instead of it.

#include <string>

inline constexpr int kNeededCols = 80;
inline constexpr int kNeededRows = 25;

// An unknown size (0) is taken to be large enough.
bool tooSmall(int cols, int rows);

// Asks the terminal to grow to at least 80x25, keeping what it has beyond;
// terminals that do not allow it ignore the request.
std::string renderResizeRequest(int cols, int rows);

// The bytes that clear the terminal and centre the notice in it: the size
// it has and the size it needs, in Russian and then in English.
std::string renderSizeNotice(int cols, int rows);
