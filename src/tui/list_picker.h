#pragma once
// The vertical list: a framed box of items with a highlight bar that scrolls
// line by line at its edges and page by page with PgUp and PgDn.

#include <cstdint>
#include <string>

// Box flags beyond those of drawBox: save the covered screen and put it back.
inline constexpr uint16_t kListSaveScreen = 0x04;

// Where the box stands (screen columns and rows of its frame), its colours,
// the item the bar starts on and the box flags (kBoxDouble, kBoxShadow,
// kListSaveScreen).
struct ListPickerOptions {
  int left;
  int top;
  int bottom;
  uint8_t normalAttr;
  uint8_t selectedAttr;
  uint8_t frameAttr;
  int initial = 1;
  uint16_t flags = 0;
};

// The chosen item (1..count) on Enter, 0 on Esc, -1 on F1, -2 when the box
// would be wider than the screen (then nothing is drawn).
int listPicker(const char* const* items, int count, const ListPickerOptions& options);

// Rewrites every window row, each item filled out to width. With fromBottom 0
// itemNo is the item on the first row, otherwise the one on the last row.
void redrawListPage(const char* const* items, int rows, int itemNo, int width, uint8_t attr,
                    int fromBottom);

// count copies of ch.
std::string makeFilledString(int count, char ch);
