#pragma once
// The red box of the printer's states, where "Принтер не готов !" stands: a
// blinking first line, a second that says how to give up, and what lay
// under the box kept to be put back.

#include <array>
#include <cstdint>

// The cells under the box and its shadow.
using PrinterBoxSave = std::array<uint8_t, 45 * 5 * 2>;

// Draws the box over the screen, keeping what was under it in saved: title
// (CP866) from titleColumn on row 13, hint from column 21 on row 14.
void drawPrinterBox(PrinterBoxSave& saved, const char* title, int titleColumn, const char* hint);

// Puts back what the box covered.
void removePrinterBox(const PrinterBoxSave& saved);

// Reads the keys that wait: true once one is Esc; the others are dropped.
bool escPressed();
