#pragma once
// Which language the help is printed in: Russian, the program's own, unless
// the locale's language is English.

#include <string>

// The locale's language as POSIX picks it: the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty; English when it starts with "en".
bool englishWanted(const char* lcAll, const char* lcMessages, const char* lang);

// The same for this process's environment.
bool englishWanted();
