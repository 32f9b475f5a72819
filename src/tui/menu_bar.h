#pragma once
// The one-line horizontal menu on the cursor's row.

#include <cstdint>

// A space, the text and a space at the cursor in the current attribute.
void showMenuItem(const char* text);

// Where the bar starts (the window column of its first item), its colours,
// the item it opens on, and whether the cells under it are put back before
// it returns. With reportCurrent set, the 1-based item current when it
// returned is stored there, so a caller can open the bar again where it stood.
struct MenuBarOptions {
  int column;
  uint8_t normalAttr;
  uint8_t selectedAttr;
  int initial = 1;
  bool saveUnder = false;
  int* reportCurrent = nullptr;
};

// The bar on the cursor's row: 0 for Esc, the 1-based item for Enter, -1 for
// F1.
int16_t menuBar(const char* const* items, int count, const MenuBarOptions& options);
