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
#include "model/test_date.h"
#include "model/test_record.h"

// A record and its place in the file; its name points into the file's bytes.
struct ResultRow : ResultRecord {
  unsigned number;  // from 1, in file order
};

// The rows of a file whose layout checkResultsFile gave; they point into file.
std::vector<ResultRow> resultRows(std::span<const uint8_t> file, const ResultsFileLayout& layout);

// The test date with its century (see calendarTestDate).
std::optional<CalendarDate> calendarDate(const ResultRow& row);

// The test date as stored, with its century (see storedTestDate).
CalendarDate storedDate(const ResultRow& row);

// As testDateText gives it.
std::string dateText(const ResultRow& row);

// "м", "ж", or the stored number.
std::string sexText(uint8_t sex);

// The scales holding the highest score, in scale order.
std::vector<int> leadingScales(const ResultRow& row);

// The scale's name in UTF-8.
const std::string& scaleNameUtf8(int scale);

// The record as the program holds a restored result (its name in CP866),
// for what the program makes of one, such as its report.
TestRecord testRecordOf(const ResultRow& row);

// The leading scales' names, joined by ", ".
std::string leadingText(const ResultRow& row);
