#pragma once
// The one-line horizontal menu on the cursor's row.

#include <cstdint>

// A space, the text and a space at the cursor in the current attribute.
void showMenuItem(const char* text);

// 0 for Esc, the 1-based item for Enter, -1 for F1. `column` is the window
// column of the first item; saveUnder nonzero puts the cells under the bar
// back before returning.
int16_t menuBar(const char* const* items, int count, int column, uint8_t normalAttr,
                uint8_t selectedAttr, int initial, int saveUnder);

// menuBar that also reports the 1-based item current when it returned, so a
// caller can open the bar again where it stood.
int16_t menuBarReportingCurrent(const char* const* items, int count, int column, uint8_t normalAttr,
                                uint8_t selectedAttr, int initial, int saveUnder, int* current);
