#pragma once
// The figures of a group's summary page from its records.

#include <string>
#include <vector>

#include "cli/results/result_rows.h"
#include "platform/page_printer/group_summary_page.h"

// The persons of rows: the count of each sex, each scale's mean, spread
// and range, how many lead on it (a tie counts for each tied scale) and
// how many lead on more than one; selection says which records they are.
GroupSummary groupSummary(const std::vector<const ResultRow*>& rows, const std::string& selection);
