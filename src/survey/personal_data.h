#pragma once
// The date of testing, the person's full name and sex, asked on one screen
// and stored in CurrentTest.

#include <string>

// The name now held in CurrentTest.personName, or nullptr when Esc was
// pressed at any question (the name is then absent).
const std::string* enterPersonalData();

// Turns the text of a one- or two-digit number, in a buffer of at least four
// bytes, into two digits followed by separator (0 ends the text there).
char* formatDatePart(char* text, char separator);
