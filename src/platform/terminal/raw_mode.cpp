/*
 * Derives the raw settings on a copy, leaving the caller's original unchanged.
 */
#include "platform/terminal/raw_mode.h"

#include <unistd.h>

termios rawModeFrom(const termios& original) {
  termios r = original;
  r.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  r.c_oflag &= ~OPOST;
  r.c_cflag &= ~(CSIZE | PARENB);
  r.c_cflag |= CS8;
  r.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN);
  // Signals stay on for the suspend key alone.
  r.c_lflag |= ISIG;
  // With ISIG on, these characters would raise signals; disabled, they arrive as input.
  r.c_cc[VINTR] = _POSIX_VDISABLE;
  r.c_cc[VQUIT] = _POSIX_VDISABLE;
  r.c_cc[VMIN] = 1;
  r.c_cc[VTIME] = 0;
  return r;
}
