/*
 * Picks the help language from the locale variables and prints the matching text.
 */
#include "platform/text/message_language.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

bool englishWanted(const char* lcAll, const char* lcMessages, const char* lang) {
  // The first non-empty value decides alone: lcAll "ru_RU" with lang "en_US" gives false.
  for (const char* value : {lcAll, lcMessages, lang})
    if (value && *value) return std::strncmp(value, "en", 2) == 0;
  return false;
}

bool englishWanted() {
  return englishWanted(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

void printHelpText(const HelpText& help) {
  std::fputs(englishWanted() ? help.english : help.russian, stdout);
}
