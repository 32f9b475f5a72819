#pragma once

// A red box with a blinking line of text over whatever the screen shows,
// and "press any key" under it; returns after one key and restores nothing.
// A text of several lines, split by '\n', makes the box as tall.
void showNotice(const char* text);

// The same box without the hint, and without waiting: for a message that
// stands while something goes on.
void drawNotice(const char* text);
