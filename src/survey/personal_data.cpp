/*
 * Asks for the test date, the name and the sex in that order, storing each in CurrentTest as it is
 * given. A date or name that does not pass is asked again, while leaving any question abandons the
 * whole entry. Callers tell the two outcomes apart by the returned pointer, which is null when
 * abandoned.
 */
#include "survey/personal_data.h"

#include <cstdlib>
#include <cstring>

#include "model/person_name.h"
#include "model/test_record.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "platform/time/clock.h"
#include "tui/cursor_shape.h"
#include "tui/draw_box.h"
#include "tui/line_editor.h"
#include "tui/menu_bar.h"
#include "tui/screen_attributes.h"

namespace {

constexpr int kDateLength = 8;

const char* const kSexItems[] = {"Мужской"_cp866, "Женский"_cp866};

void showDatePart(char* out, int value, char separator) {
  char part[8];
  std::snprintf(part, sizeof part, "%d", value);
  std::strcat(out, formatDatePart(part, separator));
}

// dd.mm.yy of the date in testDate.
void todayText(char* out) {
  // showDatePart appends with strcat, so the buffer must start as an empty string.
  out[0] = '\0';
  showDatePart(out, CurrentTest.testDate.day, '.');
  showDatePart(out, CurrentTest.testDate.month, '.');
  showDatePart(out, CurrentTest.testDate.year, '\0');
}

// Reads day.month.year as typed into testDate; true when it is a valid date.
bool takeDate(const std::string& typed) {
  const char* text = typed.c_str();
  const char* firstDot = std::strchr(text, '.');
  const char* secondDot = firstDot ? std::strchr(firstDot + 1, '.') : nullptr;
  // atoi stops at the dot, so "5.3.24" gives 5, 3 and 24; a part whose dot is absent counts as 0.
  int day = std::atoi(text);
  int month = firstDot ? std::atoi(firstDot + 1) : 0;
  int year = secondDot ? std::atoi(secondDot + 1) : 0;
  CurrentTest.testDate.day = static_cast<uint8_t>(day);
  CurrentTest.testDate.month = static_cast<uint8_t>(month);
  CurrentTest.testDate.year = static_cast<int16_t>(year);
  // The check uses the full ints, not the narrowed fields: a day of 257 is refused although it was
  // stored as 1. Rejected values stay in testDate until the next try.
  return secondDot && day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 0 && year <= 99;
}

bool askDate() {
  char today[16];
  // Made once, before the loop, because takeDate overwrites testDate even when it refuses; each
  // new try offers today's date again.
  todayText(today);
  for (;;) {
    drawBox(33, 6, 46, 8, 0x70, 0x71, kBoxShadow);
    gotoxy(36, 7);
    textattr(0x70);
    setCursorShape(kCursorUnderlineStart, kCursorUnderlineEnd);
    std::optional<std::string> typed = editLine(today, kDateLength);
    if (!typed) return false;
    if (takeDate(*typed)) return true;
  }
}

bool askName() {
  for (;;) {
    CurrentTest.personName.reset();
    drawBox(10, 13, 70, 15, 0x5E, 0x50, kBoxDouble | kBoxShadow);
    textattr(0x5E);
    gotoxy(12, 14);
    CurrentTest.personName = editLine("", static_cast<int>(kPersonNameLength));
    if (!CurrentTest.personName) return false;
    // Works on the name in CurrentTest, and may leave it empty, in which case the question is
    // repeated.
    normalizeName();
    if (!CurrentTest.personName->empty()) return true;
  }
}

bool askSex() {
  drawBox(30, 20, 51, 22, 0x30, 0x3C, kBoxShadow);
  // F1 would leave no sex to store; the bar stays open as if it had not been pressed.
  int current = 1;
  int16_t choice;
  do {
    gotoxy(32, 21);
    // The highlighted item is reported into current, so a reopened bar starts where the user left
    // it.
    choice = menuBar(kSexItems, 2,
                     {.column = 32,
                      .normalAttr = kMenuListAttr,
                      .selectedAttr = kMenuListBarAttr,
                      .initial = current,
                      .reportCurrent = &current});
  } while (choice == -1);
  // 1 is Мужской and 2 is Женский; 0 means the bar was left without a choice, and the entry is
  // abandoned.
  CurrentTest.sex = static_cast<uint8_t>(choice);
  return choice != 0;
}

}  // namespace

// Pads a part to two digits and ends it with the separator: "7" with '.' becomes "07.". The text
// must hold one or two digits in a buffer of at least 4 bytes. A '\0' separator simply ends the
// string after the digits.
char* formatDatePart(char* text, char separator) {
  if (std::strlen(text) == 1) {
    text[1] = text[0];
    text[0] = '0';
  }
  text[2] = separator;
  text[3] = '\0';
  return text;
}

namespace {

bool askAll() {
  textattr(kHintAttr);
  gotoxy(8, 23);
  cputs("ESC - для выхода"_cp866);

  getdate(&CurrentTest.testDate);
  // The date is shown, typed and checked with a two-digit year: 2024 becomes 24.
  CurrentTest.testDate.year %= 100;

  gotoxy(20, 4);
  textcolor(11);
  cputs("Введите текущую дату и нажмите < Enter >"_cp866);
  if (!askDate()) return false;

  textattr(0x1B);
  gotoxy(20, 11);
  cputs("Введите свои Ф.И.О. и нажмите < Enter >"_cp866);
  if (!askName()) return false;

  textbackground(1);
  setCursorShape(kCursorHiddenStart, kCursorHiddenEnd);
  gotoxy(33, 18);
  textcolor(11);
  cputs("Введите ваш пол"_cp866);
  return askSex();
}

}  // namespace

const std::string* enterPersonalData() {
  if (!askAll()) {
    // The test is abandoned: no name stays in hand, not even an earlier one.
    CurrentTest.personName.reset();
    return nullptr;
  }
  // clrscr clears only the current window, so the surrounding frame area survives; the full window
  // is then set again.
  window(4, 4, 76, 23);
  textbackground(1);
  clrscr();
  window(1, 1, 80, 25);
  // Points into CurrentTest, so it holds only until the name there is reset.
  return &*CurrentTest.personName;
}
