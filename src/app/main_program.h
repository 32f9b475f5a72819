#pragma once

// The program: the main screen and its menu until Esc or Выход.
void mainProgram();
