/*
 * Draws text into the shared TextScreen through a window, a cursor and a current attribute.
 * putch(), cputs() and cprintf() all go through writeByte(), which stores a cell, wraps at the
 * window's right edge and scrolls the window past its bottom row. The window's bounds and the
 * cursor are both kept as 1-based screen coordinates; gotoxy(), wherex() and wherey() convert to
 * and from window-relative ones. Window and attribute are static state shared by the calls, and
 * resetConsole() restores them without touching the screen or its cursor.
 */
#include "platform/screen/console.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "platform/screen/screen.h"

namespace {

struct Window {
  int left = 1, top = 1, right = kScreenCols, bottom = kScreenRows;
};

Window win;
uint8_t attribute = 0x07;

TextScreen& scr() {
  return textScreen();
}

void blankRow(int row) {
  for (int c = win.left; c <= win.right; ++c) {
    scr().charAt(c, row) = ' ';
    scr().attrAt(c, row) = attribute;
  }
}

void copyRow(int from, int to) {
  for (int c = win.left; c <= win.right; ++c) {
    scr().charAt(c, to) = scr().charAt(c, from);
    scr().attrAt(c, to) = scr().attrAt(c, from);
  }
}

// Rows first..win.bottom move up one; the bottom row comes in blank.
void scrollUpFrom(int first) {
  // Top to bottom, so each row is read before it is overwritten.
  for (int r = first; r < win.bottom; ++r) copyRow(r + 1, r);
  blankRow(win.bottom);
}

void lineFeed() {
  // The column stays as it is: only '\r' or a wrap returns to the left edge.
  if (scr().cursorRow < win.bottom)
    ++scr().cursorRow;
  else
    scrollUpFrom(win.top);
}

void writeByte(uint8_t c) {
  TextScreen& s = scr();
  switch (c) {
    case '\r':
      s.cursorCol = win.left;
      return;
    case '\n':
      lineFeed();
      return;
    case '\b':
      if (s.cursorCol > win.left) --s.cursorCol;
      return;
    default:
      s.charAt(s.cursorCol, s.cursorRow) = c;
      s.attrAt(s.cursorCol, s.cursorRow) = attribute;
      // The wrap comes at once, not with the next byte, so drawing in the window's bottom right
      // cell scrolls the window.
      if (s.cursorCol < win.right) {
        ++s.cursorCol;
      } else {
        s.cursorCol = win.left;
        lineFeed();
      }
  }
}

bool onScreen(int left, int top, int right, int bottom) {
  return left >= 1 && top >= 1 && right <= kScreenCols && bottom <= kScreenRows && left <= right &&
         top <= bottom;
}

}  // namespace

void window(int left, int top, int right, int bottom) {
  // A rectangle off the screen leaves the window and cursor as they were.
  if (!onScreen(left, top, right, bottom)) return;
  win = {left, top, right, bottom};
  scr().cursorCol = left;
  scr().cursorRow = top;
}

void gotoxy(int x, int y) {
  // In a window whose left edge is 10, x = 1 gives column 10. A position outside the window is
  // ignored, not clamped.
  int col = win.left + x - 1, row = win.top + y - 1;
  if (x < 1 || y < 1 || col > win.right || row > win.bottom) return;
  scr().cursorCol = col;
  scr().cursorRow = row;
}

int wherex() {
  return scr().cursorCol - win.left + 1;
}
int wherey() {
  return scr().cursorRow - win.top + 1;
}

void textattr(int attr) {
  attribute = static_cast<uint8_t>(attr);
}
void textcolor(int color) {
  // The background in bits 4-6 stays; the colour brings bits 0-3 and the blink bit 7. Colour 4 on
  // 0x1F gives 0x14.
  attribute = (attribute & 0x70) | (color & 0x8F);
}
void textbackground(int color) {
  // The background has three bits, so bit 3 of the colour is dropped and blink is kept. Colour 1
  // on 0x07 gives 0x17.
  attribute = (attribute & 0x8F) | ((color & 0x07) << 4);
}

void clrscr() {
  for (int r = win.top; r <= win.bottom; ++r) blankRow(r);
  scr().cursorCol = win.left;
  scr().cursorRow = win.top;
}

void putch(int c) {
  writeByte(static_cast<uint8_t>(c));
}

void cputs(const char* s) {
  while (*s) writeByte(static_cast<uint8_t>(*s++));
}

int cprintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // Measuring the length uses up args, so the second pass needs its own copy.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    return n;
  }
  // One byte more than the text, for the zero that vsnprintf writes at its end.
  std::vector<char> text(static_cast<size_t>(n) + 1);
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  // By length, so that a %c of 0 is drawn like any other byte.
  for (int i = 0; i < n; ++i) writeByte(static_cast<uint8_t>(text[i]));
  return n;
}

void insline() {
  // Bottom to top, the reverse of scrollUpFrom(), so that no row is overwritten before it is
  // copied. The window's last row is lost.
  for (int r = win.bottom; r > scr().cursorRow; --r) copyRow(r - 1, r);
  blankRow(scr().cursorRow);
}

void delline() {
  // Rows above the cursor stay in place, and the cursor does not move.
  scrollUpFrom(scr().cursorRow);
}

int gettext(int left, int top, int right, int bottom, void* buffer) {
  if (!onScreen(left, top, right, bottom)) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      *out++ = scr().charAt(c, r);
      *out++ = scr().attrAt(c, r);
    }
  return 1;
}

int puttext(int left, int top, int right, int bottom, const void* buffer) {
  if (!onScreen(left, top, right, bottom)) return 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) {
      // Cells are stored directly: control codes are not acted on, nothing scrolls and the cursor
      // stays.
      scr().charAt(c, r) = *in++;
      scr().attrAt(c, r) = *in++;
    }
  return 1;
}

void gettextinfo(TextInfo* info) {
  info->winLeft = static_cast<uint8_t>(win.left);
  info->winTop = static_cast<uint8_t>(win.top);
  info->winRight = static_cast<uint8_t>(win.right);
  info->winBottom = static_cast<uint8_t>(win.bottom);
  info->attribute = attribute;
  info->curX = static_cast<uint8_t>(wherex());
  info->curY = static_cast<uint8_t>(wherey());
}

void resetConsole() {
  win = Window{};
  attribute = 0x07;
}
