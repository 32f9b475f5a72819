#pragma once
// Which records a command takes: by number, by a text in the name, by the
// date of testing (--since, --until), or all of them.

#include <optional>
#include <string>
#include <vector>

#include "cli/results/result_rows.h"
#include "model/test_date.h"

struct DateSpan {
  std::optional<CalendarDate> since, until;  // both days included
};

// A date as a user writes one: dd.mm.yyyy or yyyy-mm-dd; nothing for
// anything else or a day the calendar lacks.
std::optional<CalendarDate> parseDate(const std::string& text);

// Takes --since and --until (codes 's' and 'u') into span; false after a
// usage message for a wrong date, with error set to it.
bool takeDateOption(int code, const char* value, DateSpan& span, std::string& error);

// Whether a record's date lies in the span; a date the calendar lacks lies
// in no span but the open one.
bool inSpan(const ResultRow& row, const DateSpan& span);

// --since after --until: no day lies in the span.
bool backwards(const DateSpan& span);

// The span in words, "с 01.09.2026 по 30.09.2026"; empty when open.
std::string spanText(const DateSpan& span);

// A record's number as written on the command line, 1 or more.
std::optional<unsigned> recordNumber(const char* text);
