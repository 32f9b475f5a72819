#pragma once
// The number of colours terminfo gives the terminal on fd (TERM), or -1 when
// it knows nothing of it.
int terminfoColourCount(int fd);
