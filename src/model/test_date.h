#pragma once
// The date of a test as records keep it: day, month and the year's last two
// digits, read with a century.

#include <cstdint>
#include <optional>
#include <string>

struct CalendarDate {
  int year, month, day;
};

// 69..99 are 1969..1999 and 0..68 are 2000..2068, as POSIX reads two-digit
// years; nullopt for a day the calendar does not have (only a foreign file
// holds one).
std::optional<CalendarDate> calendarTestDate(uint8_t day, uint8_t month, uint8_t year);

// The date as stored, its year with the century, whether the calendar has
// it or not: a day it lacks keeps its place by its day, 31.02 after 28.02
// and before 01.03, as it is ordered and chosen.
CalendarDate storedTestDate(uint8_t day, uint8_t month, uint8_t year);

// "05.06.1995"; a date the calendar does not have is shown as stored,
// "31.02.95".
std::string testDateText(uint8_t day, uint8_t month, uint8_t year);
