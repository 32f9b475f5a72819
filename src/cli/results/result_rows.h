#pragma once
// The records of a sound results file as rows of a table, and the forms
// their fields are shown in.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/results_file_format.h"
#include "model/test_record.h"

// A record and its place in the file; its name points into the file's bytes.
struct ResultRow : ResultRecord {
  unsigned number;  // from 1, in file order
};

struct CalendarDate {
  int year, month, day;
};

// The rows of a file whose layout checkResultsFile gave; they point into file.
std::vector<ResultRow> resultRows(std::span<const uint8_t> file, const ResultsFileLayout& layout);

// The test date with its century: 69..99 are 1969..1999 and 0..68 are
// 2000..2068, as POSIX reads two-digit years; nullopt for a day the calendar
// does not have (only a foreign file holds one).
std::optional<CalendarDate> calendarDate(const ResultRow& row);

// "05.06.1995"; a date the calendar does not have is shown as stored,
// "31.02.95".
std::string dateText(const ResultRow& row);

// "м", "ж", or the stored number.
std::string sexText(uint8_t sex);

// The scales holding the highest score, in scale order.
std::vector<int> leadingScales(const ResultRow& row);

// The scale's name in UTF-8.
const std::string& scaleNameUtf8(int scale);

// The leading scales' names, joined by ", ".
std::string leadingText(const ResultRow& row);
