#include "platform/terminal/terminfo_colours.h"

// terminfo is asked about colours only; all drawing is our own.
#include <curses.h>
#include <term.h>

int terminfoColourCount(int fd) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return -1;
  int colours = tigetnum(const_cast<char*>("colors"));
  del_curterm(set_curterm(nullptr));
  return colours;
}
