#pragma once
// CSV as Russian spreadsheets open it: UTF-8 with a byte-order mark, ';'
// between fields, CRLF line ends.

#include <string>
#include <string_view>
#include <vector>

#include "cli/results/progress_line.h"
#include "cli/results/result_rows.h"

// One field: quoted when it holds ';', '"' or a line end, and with a leading
// "'" when it begins with a character a spreadsheet takes as the start of a
// formula (= + - @, tab, CR), so a name can never run as one.
std::string csvField(std::string_view text);

// One line of fields, ended by CRLF.
void appendCsvLine(std::string& out, const std::vector<std::string>& fields);

// The whole export: the mark, the header line, one line per row; progress,
// when given, is told of each row.
std::string resultsCsv(const std::vector<ResultRow>& rows, ProgressLine* progress = nullptr);
