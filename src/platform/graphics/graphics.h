#pragma once
// The graphics library calls the program makes, over the framebuffer. Drawing
// never fails and never ends the program: initgraph always enters
// 640x480x16, and calls made outside graphics mode draw into the hidden
// framebuffer.

#include "platform/graphics/framebuffer.h"

enum GraphicsDriver { DETECT = 0, VGA = 9 };
enum VgaMode { VGALO = 0, VGAMED = 1, VGAHI = 2 };

enum Colour {
  BLACK,
  BLUE,
  GREEN,
  CYAN,
  RED,
  MAGENTA,
  BROWN,
  LIGHTGRAY,
  DARKGRAY,
  LIGHTBLUE,
  LIGHTGREEN,
  LIGHTCYAN,
  LIGHTRED,
  LIGHTMAGENTA,
  YELLOW,
  WHITE,
};

enum FillPattern {
  EMPTY_FILL,
  SOLID_FILL,
  LINE_FILL,
  LTSLASH_FILL,
  SLASH_FILL,
  BKSLASH_FILL,
  LTBKSLASH_FILL,
  HATCH_FILL,
  XHATCH_FILL,
  INTERLEAVE_FILL,
  WIDE_DOT_FILL,
  CLOSE_DOT_FILL,
  USER_FILL,
};

// DEFAULT_FONT is the PC's 8x8 font; BOLD_FONT is the 8x16 one, emboldened.
// Any other font draws as DEFAULT_FONT.
enum TextFont { DEFAULT_FONT = 0, BOLD_FONT = 10 };
// Text is always drawn left to right; VERT_DIR is accepted as HORIZ_DIR.
enum TextDirection { HORIZ_DIR = 0, VERT_DIR = 1 };

// Enters 640x480 16-colour graphics (DETECT is answered with VGA, VGAHI): the
// framebuffer cleared, colour WHITE, fill SOLID_FILL WHITE, DEFAULT_FONT,
// background BLACK. The driver path is not used.
void initgraph(int* driver, int* mode, const char* path);
// Back to colour text mode, cells cleared and the underline cursor; nothing
// when graphics mode is not on.
void closegraph();

void setbkcolor(int colour);
void setcolor(int colour);
// Size 0 and 1 are the fonts' natural size, larger sizes scale them up:
// DEFAULT_FONT n times, BOLD_FONT (n + 1) / 2 times (size 3: 16x32).
void settextstyle(int font, int direction, int size);
// CP866 text with its top-left corner at (x, y), lit pixels only.
void outtextxy(int x, int y, const char* text);
void line(int x1, int y1, int x2, int y2);
// Patterns repeat every 8 pixels from the screen's origin; their zero bits
// are background pixels.
void setfillstyle(int pattern, int colour);
void bar(int left, int top, int right, int bottom);
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
void putpixel(int x, int y, int colour);
// 0 off the screen.
unsigned getpixel(int x, int y);
