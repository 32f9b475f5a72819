#include "platform/window/x_errors.h"

#include <X11/Xlib.h>

namespace {

int passOver(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

void passOverXErrors() {
  XSetErrorHandler(passOver);
}
