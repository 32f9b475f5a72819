/*
 * Pauses the caller, with emscripten_sleep in the browser build and nanosleep elsewhere.
 */
#include "platform/time/delay.h"

#include <time.h>

#include <cerrno>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {
bool instantDelay = false;
}

void delay(unsigned ms) {
  if (instantDelay || ms == 0) return;
#ifdef __EMSCRIPTEN__
  emscripten_sleep(ms);  // the browser gets its turn meanwhile: its keys, its drawing
#else
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // A signal cuts the sleep short and leaves the remainder in left, so the retry does not start
  // over.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
#endif
}

void setInstantDelay(bool instant) {
  instantDelay = instant;
}
