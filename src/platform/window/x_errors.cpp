#include "platform/window/x_errors.h"

#include <X11/Xlib.h>

namespace {

// The X library's own, taken once: SDL puts a handler of its own in front
// that calls the one it found, so a later look would find SDL's.
XErrorHandler previous = nullptr;
bool taken = false;

int passOverGoneWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || !previous) return 0;
  return previous(display, error);
}

}  // namespace

void passOverErrorsOfGoneWindows() {
  XErrorHandler before = XSetErrorHandler(passOverGoneWindows);
  if (!taken) previous = before, taken = true;
}
