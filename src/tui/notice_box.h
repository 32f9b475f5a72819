#pragma once

// A red box with one blinking line of text over whatever the screen shows,
// and "press any key" under it; returns after one key and restores nothing.
void showNotice(const char* text);
