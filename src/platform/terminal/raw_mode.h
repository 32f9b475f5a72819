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
// The screen is cleared with the cursor at the top-left first: where the
// alternate screen is off (the Linux console), the shell's prompt then
// starts on a clean screen and not in the middle of the last menu.
inline constexpr char kLeaveModesTail[] = "\x1b[2J\x1b[H\x1b[?7h\x1b[?1049l";
