#pragma once
// The locale the program runs in, taken from the environment: it must have
// UTF-8 characters, since the terminal is written in UTF-8.

#include <string>

// Sets the locale from LC_ALL, LC_CTYPE and LANG (numbers stay as in "C").
// False, with a message in Russian and then in English that names the cause
// and the fix, when the locale named is not installed or is not UTF-8.
bool setUtf8Locale(std::string& error);
