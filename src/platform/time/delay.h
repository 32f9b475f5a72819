#pragma once
// A short pause, for waits that poll (the printer) instead of blocking.

// Sleeps about ms milliseconds.
void delay(unsigned ms);

// Tests: delay() returns at once, so a wait's timing counts its steps only.
void setInstantDelay(bool instant);
