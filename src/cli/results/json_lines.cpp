/*
 * Builds a record's JSON object by appending its keys in a fixed order, with the CP866 name
 * converted to UTF-8 and the texts passed through jsonString.
 */
#include "cli/results/json_lines.h"

#include <cstdio>

#include "cli/results/text_codec.h"

std::string jsonLine(const ResultRow& row) {
  std::string out = "{\"number\":" + std::to_string(row.number) + ",\"date\":";
  // A day the calendar lacks (31.02) as stored, in the same form.
  const CalendarDate date = storedDate(row);
  // The quotes are part of the text: "1995-06-05" takes 12 characters and the terminator.
  char iso[16];
  std::snprintf(iso, sizeof iso, "\"%04d-%02d-%02d\"", date.year, date.month, date.day);
  out += iso;
  out += ",\"name\":" + jsonString(cp866ToUtf8(row.name));
  out += ",\"sex\":" + jsonString(sexText(row.sex));
  out += ",\"scores\":{";
  for (int s = 0; s < kScaleCount; ++s) {
    if (s) out += ',';
    out += jsonString(scaleNameUtf8(s)) + ':' + std::to_string(row.scores[s]);
  }
  out += "},\"leading\":[";
  bool first = true;
  for (int s : leadingScales(row)) {
    if (!first) out += ',';
    first = false;
    out += jsonString(scaleNameUtf8(s));
  }
  out += "]}\n";
  return out;
}
