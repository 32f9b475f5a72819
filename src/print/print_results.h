#pragma once
// Печать: the interpretation text under the person's name and a raster copy
// of the chart, on the printer of the first parallel port; to a printer that
// lays out pages, the result's report (or its chart or text part) as one
// job, and where it went on the hint line for a moment.

#include <cstdint>

// Prints the interpretation text and the chart of the result in hand.
void printResults();

// Sends one byte once the printer is not busy. A printer busy for more than a
// few seconds brings up the printer-not-ready box, where Esc gives the job up;
// a byte the printer refuses ends the job. After either, nothing more is sent
// until printResults starts again.
void printByte(uint8_t b);
// Sends the bytes of a NUL-terminated string, each as printByte does.
void printString(const char* s);
