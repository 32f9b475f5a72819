#pragma once
// The text console: a current window, cursor and attribute over the screen.
// Output, gotoxy, wherex and wherey are window-relative; window, gettext and
// puttext take screen coordinates.

#include <cstdint>

struct TextInfo {
  uint8_t winLeft, winTop, winRight, winBottom;
  uint8_t attribute;
  uint8_t curX, curY;  // window-relative
};

void window(int left, int top, int right, int bottom);
void gotoxy(int x, int y);
int wherex();
int wherey();
void textattr(int attr);
void textcolor(int color);
void textbackground(int color);
void clrscr();
void putch(int c);
void cputs(const char* s);
// Conversions used by the program: %c %s %-17s %2u %3d.
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void insline();
void delline();
// Two bytes per cell (character, attribute), row by row; 1 on success, 0 for
// a rectangle off the screen.
int gettext(int left, int top, int right, int bottom, void* buffer);
int puttext(int left, int top, int right, int bottom, const void* buffer);
void gettextinfo(TextInfo* info);

// Full-screen window, attribute 0x07, as at power-on.
void resetConsole();
