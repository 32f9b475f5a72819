#pragma once
// Names compared as a person reads them, over the CP866 names of the file:
// for finding a name in a list, on the screen or in the results tool.

#include <string>
#include <string_view>

// A name folded as the program folds a typed one, Latin look-alikes made
// Cyrillic, and then capitals made small and ё written as е: "Sidorov" meets
// the "Sidоrоv" the program stored from it, "ИВАНОВ", "иванов" and "Иванов"
// compare equal, and so do "Семёнов" and "Семенов".
std::string foldName(std::string_view cp866);

// Only the letter case and ё folded, as above: for an answer to a question.
std::string foldLetterCase(std::string_view cp866);

// True when the name begins with the typed text, both folded as above.
bool nameStartsWith(std::string_view cp866Name, std::string_view cp866Typed);
