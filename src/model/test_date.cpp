/*
 * Turns a record's stored day, month and two-digit year into a calendar date or display text; the
 * checked reading and the text both take their century from the unchecked one.
 */
#include "model/test_date.h"

#include <cstdio>

CalendarDate storedTestDate(uint8_t day, uint8_t month, uint8_t year) {
  return CalendarDate{year >= 69 ? 1900 + year : 2000 + year, month, day};
}

std::optional<CalendarDate> calendarTestDate(uint8_t day, uint8_t month, uint8_t year) {
  // The month is checked before it indexes kDays, where 0 would read before the table.
  if (year > 99 || month < 1 || month > 12 || day < 1) return std::nullopt;
  const int fullYear = storedTestDate(day, month, year).year;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (fullYear % 4 == 0 && fullYear % 100 != 0) || fullYear % 400 == 0;
  // The bool adds 1 in a leap February: year 0 is 2000, divisible by 400, so 29.02 passes.
  const int days = kDays[month - 1] + (month == 2 && leap);
  if (day > days) return std::nullopt;
  return CalendarDate{fullYear, month, day};
}

std::string testDateText(uint8_t day, uint8_t month, uint8_t year) {
  char text[16];
  if (auto date = calendarTestDate(day, month, year))
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date->day, date->month, date->year);
  else
    std::snprintf(text, sizeof text, "%02u.%02u.%02u", day, month, year);
  return text;
}
