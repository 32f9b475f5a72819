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

// The records a command takes by their dates and names.
struct RecordChoice {
  DateSpan span;
  std::optional<std::string> grep;    // the --grep text as typed, UTF-8
  std::optional<std::string> folded;  // grep in CP866, folded, once settled
  bool matchesNothing = false;        // grep holds a character no name can
};

// Takes --grep, --since and --until (codes 'g', 's' and 'u') into choice;
// the first wrong date sets error to its usage message.
void takeChoiceOption(int code, const char* value, RecordChoice& choice, std::string& error);

// Checks the choice as a whole and makes its --grep text ready to match:
// the usage message for what is wrong (--since after --until, a text not in
// UTF-8), else empty.
std::string settleChoice(RecordChoice& choice);

// Whether a settled choice takes the record; a date the calendar lacks is
// placed by its day as stored (31.02 after 28.02, before 01.03).
bool choiceTakes(const RecordChoice& choice, const ResultRow& row);

// The span in words, "с 01.09.2026 по 30.09.2026"; empty when open.
std::string spanText(const DateSpan& span);

// A record's number as written on the command line, 1 or more.
std::optional<unsigned> recordNumber(const char* text);
