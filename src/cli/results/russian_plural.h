/*
 * Picks the Russian noun form by the number's last digits and puts the number before it.
 */
#pragma once
// "1 запись", "3 записи", "5 записей": the noun form a number takes.

#include <string>

inline std::string countOf(unsigned long n, const char* one, const char* few, const char* many) {
  // The last two digits go first: 11 and 112 take many, though 21 takes one and 102 few.
  const unsigned long lastTwo = n % 100, last = n % 10;
  const char* form = lastTwo >= 11 && lastTwo <= 14 ? many
                     : last == 1                    ? one
                     : last >= 2 && last <= 4       ? few
                                                    : many;
  return std::to_string(n) + " " + form;
}

inline std::string recordsCount(unsigned long n) {
  return countOf(n, "запись", "записи", "записей");
}
inline std::string bytesCount(unsigned long n) {
  return countOf(n, "байт", "байта", "байт");
}
