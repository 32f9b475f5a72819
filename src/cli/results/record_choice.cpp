#include "cli/results/record_choice.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "model/results_file_format.h"

namespace {

int compare(const CalendarDate& a, const CalendarDate& b) {
  auto key = [](const CalendarDate& d) { return std::tuple(d.year, d.month, d.day); };
  return key(a) < key(b) ? -1 : key(a) > key(b) ? 1 : 0;
}

std::string dayText(const CalendarDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
  return text;
}

bool validDay(const CalendarDate& d) {
  // The calendar's rule, over any year: the results file's own reading of
  // a two-digit year takes only a window of them.
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  return d.day <= kDays[d.month - 1] + (d.month == 2 && leap);
}

}  // namespace

std::optional<CalendarDate> parseDate(const std::string& text) {
  CalendarDate d{};
  int used = 0;
  if (text.size() == 10 && text[2] == '.' &&
      std::sscanf(text.c_str(), "%2d.%2d.%4d%n", &d.day, &d.month, &d.year, &used) == 3 &&
      used == 10)
    return validDay(d) ? std::optional(d) : std::nullopt;
  if (text.size() == 10 && text[4] == '-' &&
      std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &d.year, &d.month, &d.day, &used) == 3 &&
      used == 10)
    return validDay(d) ? std::optional(d) : std::nullopt;
  return std::nullopt;
}

bool takeDateOption(int code, const char* value, DateSpan& span, std::string& error) {
  if (code != 's' && code != 'u') return true;
  std::optional<CalendarDate> date = parseDate(value);
  if (!date) {
    error = std::string(code == 's' ? "--since" : "--until") + ": не дата: " + value +
            " (нужно ДД.ММ.ГГГГ или ГГГГ-ММ-ДД)";
    return false;
  }
  (code == 's' ? span.since : span.until) = date;
  return true;
}

bool inSpan(const ResultRow& row, const DateSpan& span) {
  if (!span.since && !span.until) return true;
  std::optional<CalendarDate> date = calendarDate(row);
  if (!date) return false;
  return (!span.since || compare(*date, *span.since) >= 0) &&
         (!span.until || compare(*date, *span.until) <= 0);
}

bool backwards(const DateSpan& span) {
  return span.since && span.until && compare(*span.since, *span.until) > 0;
}

std::string spanText(const DateSpan& span) {
  std::string text;
  if (span.since) text = "с " + dayText(*span.since);
  if (span.until) text += (text.empty() ? "по " : " по ") + dayText(*span.until);
  return text;
}

std::optional<unsigned> recordNumber(const char* text) {
  char* end;
  errno = 0;
  unsigned long n = std::strtoul(text, &end, 10);
  if (*text < '1' || *text > '9' || *end || errno || n > kMaxRecordCount) return std::nullopt;
  return static_cast<unsigned>(n);
}
