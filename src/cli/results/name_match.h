#pragma once
// Finding persons by name, over the CP866 names of the file.

#include <string>
#include <string_view>

// A name with Latin and Cyrillic capitals made small and ё written as е, so
// "ИВАНОВ", "иванов" and "Иванов" compare equal, and so do "Семёнов" and
// "Семенов".
std::string foldName(std::string_view cp866);

// True when the folded name holds the folded text anywhere.
bool nameContains(std::string_view cp866Name, std::string_view foldedText);
