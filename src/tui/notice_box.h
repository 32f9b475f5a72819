#pragma once

#include <cstddef>
#include <string>

// A red box with a blinking line of text over whatever the screen shows,
// and "press any key" under it; returns after one key and restores nothing.
// A text of several lines, split by '\n', makes the box as tall.
void showNotice(const char* text);

// The same box without the hint, and without waiting: for a message that
// stands while something goes on.
void drawNotice(const char* text);

// text (CP866) as the lines of a notice: broken at spaces into lines the box
// holds on the screen, at most maxLines of them, the last cut with "...".
std::string noticeLines(const std::string& text, size_t maxLines = 6);
