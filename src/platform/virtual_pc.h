#pragma once
// The whole virtual PC at once.

// Back to the state at power-on: 80x25 colour text, all cells space on 0x07,
// attribute 0x07, full-screen window, cursor at (1,1) with the underline shape,
// no key waiting.
void resetVirtualPc();
