#pragma once
// Which language the help is printed in: Russian, the program's own, unless
// the locale's language is English.

#include <string>

// The locale's language as POSIX picks it: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty; English when it starts with "en".
bool englishWanted(const char* lcAll, const char* lcMessages, const char* lang);

// The same for this process's environment.
bool englishWanted();

// A command's help in both languages, printed in the one the locale wants.
struct HelpText {
  const char* russian;
  const char* english;
};

// Prints the help to standard output in the language the locale wants.
void printHelpText(const HelpText& help);
