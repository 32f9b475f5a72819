#include "platform/time/delay.h"

#include <time.h>

#include <cerrno>

namespace {
bool instantDelay = false;
}

void delay(unsigned ms) {
  if (instantDelay || ms == 0) return;
  timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void setInstantDelay(bool instant) {
  instantDelay = instant;
}
