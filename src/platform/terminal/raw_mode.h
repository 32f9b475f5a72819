#pragma once
// The terminal settings the program runs under, and the sequences that put
// the terminal into its modes and take them out again.

#include <termios.h>

// Raw input and output, except that the suspend key still stops the program:
// Ctrl+C and Ctrl+\ come in as keys.
termios rawModeFrom(const termios& original);

// Alternate screen, autowrap off, cursor hidden.
inline constexpr char kEnterModes[] = "\x1b[?1049h\x1b[?7l\x1b[?25l";
// Undoes kEnterModes and whatever frames have set: colours, cursor shape.
inline constexpr char kLeaveModesHead[] = "\x1b[0m\x1b[?25h";
inline constexpr char kLeaveCursorShape[] = "\x1b[0 q";
inline constexpr char kLeaveModesTail[] = "\x1b[?7h\x1b[?1049l";
