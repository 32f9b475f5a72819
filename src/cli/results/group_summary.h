#pragma once
// The figures of a group's summary page from its records.

#include <string>
#include <vector>

#include "cli/results/result_rows.h"
#include "platform/page_printer/group_summary_page.h"

// The persons of rows: the count of each sex, the span of their testing
// dates, each scale's mean, spread and range, how many lead on it (a tie
// counts for each tied scale) and how many lead on more than one, and
// their roster in the order of rows; selection says which records they
// are, title names the group (may be empty).
GroupSummary groupSummary(const std::vector<const ResultRow*>& rows, const std::string& selection,
                          const std::string& title = "");
