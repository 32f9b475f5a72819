#pragma once
// Finding persons by name, over the CP866 names of the file.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/results/result_rows.h"

// A name folded as the program folds a typed one, Latin look-alikes made
// Cyrillic, and then capitals made small and ё written as е: "Sidorov" meets
// the "Sidоrоv" the program stored from it, "ИВАНОВ", "иванов" and "Иванов"
// compare equal, and so do "Семёнов" and "Семенов".
std::string foldName(std::string_view cp866);

// Only the letter case and ё folded, as above: for an answer to a question.
std::string foldLetterCase(std::string_view cp866);

// True when the folded name holds the folded text anywhere.
bool nameContains(std::string_view cp866Name, std::string_view foldedText);

// The spellings in rows of the names that fold to what cp866Name folds to.
std::set<std::string_view> namesFoldedAlike(const std::vector<ResultRow>& rows,
                                            std::string_view cp866Name);
