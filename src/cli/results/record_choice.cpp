/*
 * Turns the date and name options into a choice and tests records against it. takeChoiceOption
 * gathers the raw values, settleChoice must then run once they are all in, and only after that can
 * choiceTakes be asked about rows. Until it is settled, a --grep text has no effect, because
 * matching looks at the folded form alone. Record numbers are parsed apart from the choice.
 */
#include "cli/results/record_choice.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "cli/results/name_match.h"
#include "cli/results/text_codec.h"
#include "model/results_file_format.h"

namespace {

// Year, then month, then day, with no check against the calendar, so stored days that do not exist
// can still be ordered.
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
  // The leap day is added as a bool: February 2024 allows 28 + 1 = 29 days, February 1900 only 28.
  return d.day <= kDays[d.month - 1] + (d.month == 2 && leap);
}

}  // namespace

std::optional<CalendarDate> parseDate(const std::string& text) {
  CalendarDate d{};
  int used = 0;
  // The length alone does not prove that all the text was read: "01.02.202x" has ten characters
  // and gives three numbers, but used stops at 9 and the text is refused.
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

void takeChoiceOption(int code, const char* value, RecordChoice& choice, std::string& error) {
  if (code == 'g') choice.grep = value;
  // Once an error is set later dates are skipped, so the first message survives.
  if ((code != 's' && code != 'u') || !error.empty()) return;
  std::optional<CalendarDate> date = parseDate(value);
  if (!date) {
    error = std::string(code == 's' ? "--since" : "--until") + ": не дата: " + value +
            " (нужно ДД.ММ.ГГГГ или ГГГГ-ММ-ДД)";
    return;
  }
  (code == 's' ? choice.span.since : choice.span.until) = date;
}

std::string settleChoice(RecordChoice& choice) {
  const DateSpan& span = choice.span;
  // Equal days pass and choose that single day.
  if (span.since && span.until && compare(*span.since, *span.until) > 0)
    return "--since позже, чем --until";
  if (choice.grep) {
    if (!isValidUtf8(*choice.grep)) return "текст --grep не в UTF-8";
    // A text with a character that no name can hold matches nothing, but
    // is no error.
    std::optional<std::string> text = utf8ToCp866(*choice.grep);
    choice.matchesNothing = !text;
    choice.folded = foldName(text.value_or(""));
  }
  return {};
}

bool choiceTakes(const RecordChoice& choice, const ResultRow& row) {
  // matchesNothing comes first, since folded then does not stand for what the user typed.
  if (choice.matchesNothing || (choice.folded && !nameContains(row.name, *choice.folded)))
    return false;
  const DateSpan& span = choice.span;
  if (!span.since && !span.until) return true;
  const CalendarDate date = storedDate(row);
  return (!span.since || compare(date, *span.since) >= 0) &&
         (!span.until || compare(date, *span.until) <= 0);
}

std::string spanText(const DateSpan& span) {
  std::string text;
  if (span.since) text = "с " + dayText(*span.since);
  if (span.until) text += (text.empty() ? "по " : " по ") + dayText(*span.until);
  return text;
}

std::optional<unsigned> recordNumber(const char* text) {
  char* end;
  // strtoul sets errno on overflow but never clears it, so an older error would refuse a good
  // number.
  errno = 0;
  unsigned long n = std::strtoul(text, &end, 10);
  // The first character must be a digit from 1 to 9, because strtoul itself would accept leading
  // spaces, a sign or zeros; *end refuses a tail, as in "12a".
  if (*text < '1' || *text > '9' || *end || errno || n > kMaxRecordCount) return std::nullopt;
  return static_cast<unsigned>(n);
}
