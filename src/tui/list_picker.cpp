/*
 * Runs a modal list: listPicker fits the box to the screen, draws it, then handles keys until
 * Enter, Esc or F1. The bar's place is held in cur, its item, and row, its window row; both count
 * from 1 and must change together. A move repaints the old row in normal colours, shifts cur and
 * row with a scroll or page redraw where needed, then paints the new row as selected.
 */
#include "tui/list_picker.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/screen/console.h"
#include "tui/cursor_shape.h"
#include "tui/draw_box.h"
#include "tui/typed_find.h"

namespace {

int length(const char* s) {
  return static_cast<int>(std::strlen(s));
}

// The item at window row `row`, filled out to width.
void writeFilledRow(const char* item, int row, int width) {
  gotoxy(1, row);
  cputs(item);
  cputs(makeFilledString(width - length(item), ' ').c_str());
}

}  // namespace

// A negative count, from an item longer than the given width, yields an empty string; unclamped it
// would become a huge size_t and std::string would throw.
std::string makeFilledString(int count, char ch) {
  return std::string(std::max(count, 0), ch);
}

void redrawListPage(ListItems items, int rows, int itemNo, int width, uint8_t attr,
                    int fromBottom) {
  textattr(attr);
  for (int i = 1; i <= rows; ++i) {
    // With 8 rows and fromBottom set, itemNo 20 puts item 13 on the first row. Nothing is
    // bounds-checked, so the whole page must lie within the list.
    int item = fromBottom ? itemNo - rows + i : itemNo + i - 1;
    writeFilledRow(items[item - 1], i, width);
  }
}

int listPicker(ListItems items, int count, const ListPickerOptions& options) {
  // Bound by position: keep the names in the field order of ListPickerOptions, or values of the
  // same type swap unnoticed.
  const auto [left, top, requestedBottom, normalAttr, selectedAttr, frameAttr, requestedInitial,
              flags, knownWidth, startsWith] = options;
  int bottom = requestedBottom;
  int initial = requestedInitial;
  // Unsigned comparisons, in this order, as the callers rely on them.
  if (static_cast<unsigned>(bottom) < static_cast<unsigned>(top + 2)) bottom = top + 2;
  // A negative bottom counts as huge and is cut to fit the items: top 5, 4 items and -1 give 10,
  // so 4 rows.
  if (static_cast<unsigned>(bottom) > static_cast<unsigned>(count + top + 1))
    bottom = count + top + 1;
  if (bottom > 25) bottom = 25;
  const int rows = bottom - top - 1;
  if (initial < 1 || initial > count) initial = 1;
  int cur = initial;
  int width = knownWidth;
  if (width == 0)
    for (int i = 0; i < count; ++i) width = std::max(width, length(items[i]));
  if (left + width + 3 > 80) return -2;

  const int saveRight = left + width + 5, saveBottom = bottom + 1;
  std::vector<uint8_t> saved;
  if (flags & kListSaveScreen) {
    saved.resize(static_cast<size_t>(width + 6) * (rows + 3) * 2);
    gettext(left, top, saveRight, saveBottom, saved.data());
  }

  setCursorShape(kCursorHiddenStart, kCursorHiddenEnd);
  const uint8_t fillAttr = static_cast<uint8_t>((normalAttr >> 4) * 0x11);
  drawBox(left, top, left + width + 3, bottom, fillAttr, frameAttr, flags);
  // The window is width + 1 columns wide, so a filled row ends before its edge and cannot wrap.
  window(left + 2, top + 1, left + width + 2, bottom - 1);
  textattr(normalAttr);

  // A start near the end shows the last full page: item 15 of 20 with 8 rows gives pageTop 13 and
  // row 3.
  int pageTop = initial <= count - rows ? initial : count - rows + 1;
  for (int i = 1; i <= rows; ++i) {
    gotoxy(1, i);
    cputs(items[pageTop + i - 2]);
  }
  int row = initial - pageTop + 1;

  auto drawCurrent = [&](uint8_t attr) {
    textattr(attr);
    writeFilledRow(items[cur - 1], row, width);
  };
  drawCurrent(selectedAttr);

  // The bar to item k: on the page it stands, or on a page that starts with
  // it (or ends the list). The colours through options: the web build's
  // compiler captures no structured binding.
  auto moveTo = [&](int k) {
    drawCurrent(options.normalAttr);
    pageTop = cur - row + 1;
    if (k < pageTop || k >= pageTop + rows) {
      pageTop = std::min(k, count - rows + 1);
      redrawListPage(items, rows, pageTop, width, options.normalAttr, 0);
    }
    cur = k;
    row = k - pageTop + 1;
    drawCurrent(options.selectedAttr);
  };

  TypedFind find;
  int result;
  for (;;) {
    int key = getch();
    if (key == ascii::Enter || key == ascii::Esc) {
      drawCurrent(selectedAttr);
      result = key == ascii::Enter ? cur : 0;
      break;
    }
    if (key != 0) {
      if (startsWith) {
        int to = findTyped(find, static_cast<char>(key), cur, items, count, startsWith);
        if (to != cur) moveTo(to);
      }
      continue;
    }
    int code = getch();
    if (code == scan::F1) {
      drawCurrent(selectedAttr);
      result = -1;
      break;
    }

    drawCurrent(normalAttr);
    // The arrow cases scroll without updating pageTop, so it is worked out afresh from cur and row
    // for each key.
    pageTop = cur - row + 1;
    const int pageBottom = pageTop + rows - 1;
    switch (code) {
      case scan::Up:
        if (cur > 1) {
          --cur;
          if (row > 1) {
            --row;
          } else {
            // The blank line brought in takes the list's background colour.
            textcolor(normalAttr >> 4);
            gotoxy(1, 1);
            // Row stays 1 here; drawCurrent after the switch writes the new item on the blank
            // line.
            insline();
          }
        }
        break;
      case scan::Down:
        if (cur < count) {
          ++cur;
          if (row < rows) {
            ++row;
          } else {
            gotoxy(1, 1);
            textcolor(normalAttr >> 4);
            delline();
          }
        }
        break;
      case scan::PgUp:
        if (cur > 1) {
          // The first press takes the bar to the top of the page, the next turns the page: with 8
          // rows and pageTop 13, from row 3 to item 13, then 5, then 1.
          cur = row == 1 ? std::max(pageTop - rows, 1) : pageTop;
          redrawListPage(items, rows, cur, width, normalAttr, 0);
          row = 1;
        }
        break;
      case scan::PgDn:
        if (cur < count) {
          // From item 16 of 20 on the last of 8 rows, 24 is cut to 20 and the page shows 13 to 20.
          cur = row == rows ? std::min(pageBottom + rows, count) : pageBottom;
          redrawListPage(items, rows, cur, width, normalAttr, 1);
          row = rows;
        }
        break;
      case scan::Home:
        if (cur > 1) {
          cur = 1;
          redrawListPage(items, rows, cur, width, normalAttr, 0);
          row = 1;
        }
        break;
      case scan::End:
        if (cur < count) {
          cur = count;
          redrawListPage(items, rows, cur, width, normalAttr, 1);
          row = rows;
        }
        break;
      default:
        break;
    }
    drawCurrent(selectedAttr);
  }

  window(1, 1, 80, 25);
  if (flags & kListSaveScreen) puttext(left, top, saveRight, saveBottom, saved.data());
  return result;
}
