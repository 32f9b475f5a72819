#pragma once
// The system date.

#include <cstdint>
#include <optional>

struct Date {
  int16_t year;  // the full year, as the system gives it
  uint8_t day;
  uint8_t month;
};

void getdate(Date* d);

// Pins the date that getdate reports (tests, demonstrations); nullopt goes
// back to the system clock.
void setFixedDate(std::optional<Date> d);
