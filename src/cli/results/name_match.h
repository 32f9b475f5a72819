#pragma once
// Finding persons by name, over the CP866 names of the file.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/results/result_rows.h"
#include "model/name_fold.h"

// True when the folded name holds the folded text anywhere.
bool nameContains(std::string_view cp866Name, std::string_view foldedText);

// The spellings in rows of the names that fold to what cp866Name folds to.
std::set<std::string_view> namesFoldedAlike(const std::vector<ResultRow>& rows,
                                            std::string_view cp866Name);
