#pragma once
// Records as JSON lines: one object per record, one record per line.

#include <string>
#include <string_view>

#include "cli/results/result_rows.h"
#include "platform/text/json_string.h"

// {"number":1,"date":"1995-06-05","name":"Ян","sex":"м","scores":{"Природа":3,...},
//  "leading":["Знаковая система"]}; "date" is null for a day the calendar does
// not have.
std::string jsonLine(const ResultRow& row);
