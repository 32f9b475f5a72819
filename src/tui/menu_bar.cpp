/*
 * Lays the items side by side on one row and moves a highlight along them, wrapping round at both
 * ends. Start columns are worked out once before drawing, and show uses them to repaint an item in
 * place. The cursor is still hidden on return.
 */
#include "tui/menu_bar.h"

#include <cstring>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "tui/cursor_shape.h"

void showMenuItem(const char* text) {
  putch(' ');
  cputs(text);
  putch(' ');
}

int16_t menuBar(const char* const* items, int count, const MenuBarOptions& options) {
  const auto [column, normalAttr, selectedAttr, requestedInitial, saveUnder, reportCurrent] =
      options;
  int initial = requestedInitial;
  if (initial < 1 || initial > count) initial = 1;
  setCursorShape(kCursorHiddenStart, kCursorHiddenEnd);

  // Read before anything is drawn, as drawing moves the cursor.
  const int row = wherey();
  std::vector<int> starts(count);
  int width = 0;
  for (int i = 0; i < count; ++i) {
    starts[i] = column + width;
    // The 2 is for the spaces showMenuItem puts round the text: from column 3, items of 4 and 5
    // letters start at 3 and 9 and take 13 cells.
    width += static_cast<int>(std::strlen(items[i])) + 2;
  }

  std::vector<uint8_t> saved;
  if (saveUnder) {
    saved.resize(static_cast<size_t>(width) * 2);
    gettext(column, row, column + width - 1, row, saved.data());
  }

  auto show = [&](int item, uint8_t attr) {
    textattr(attr);
    gotoxy(starts[item], row);
    showMenuItem(items[item]);
  };
  for (int i = 0; i < count; ++i) show(i, normalAttr);
  int cur = initial - 1;
  show(cur, selectedAttr);

  bool endedByF1 = false;
  int key;
  for (;;) {
    key = getch();
    if (key == ascii::Enter || key == ascii::Esc) break;
    // Plain characters are ignored; a 0 means that an extended key's scan code follows.
    if (key != 0) continue;
    int code = getch();
    if (code == scan::F1) {
      endedByF1 = true;
      break;
    }
    show(cur, normalAttr);
    if (code == scan::Left) cur = cur == 0 ? count - 1 : cur - 1;
    if (code == scan::Right) cur = cur == count - 1 ? 0 : cur + 1;
    show(cur, selectedAttr);
  }

  if (saveUnder) puttext(column, row, column + width - 1, row, saved.data());
  // Stored for Esc and F1 too, not just for Enter.
  if (reportCurrent) *reportCurrent = cur + 1;
  if (endedByF1) return -1;
  return key == ascii::Enter ? static_cast<int16_t>(cur + 1) : 0;
}
