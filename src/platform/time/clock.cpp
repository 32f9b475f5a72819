/*
 * Reports the current local date unless a pinned one is set.
 */
#include "platform/time/clock.h"

#include <ctime>

namespace {
std::optional<Date> fixedDate;
}

void getdate(Date* d) {
  if (fixedDate) {
    *d = *fixedDate;
    return;
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
  d->year = static_cast<int16_t>(local.tm_year + 1900);
  d->day = static_cast<uint8_t>(local.tm_mday);
  d->month = static_cast<uint8_t>(local.tm_mon + 1);
}

void setFixedDate(std::optional<Date> d) {
  fixedDate = d;
}
