#pragma once

// The program: the main screen and its menu until Esc or Выход.
void mainProgram();

// While a test is taken (from the person's data to the chart), for a host
// that asks before it is closed.
extern bool TestUnderWay;
