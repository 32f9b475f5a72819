#pragma once
// The export as a workbook: a sheet of the records and a sheet that sums
// them up per scale, with a chart.

#include <string>
#include <vector>

#include "cli/results/result_rows.h"

// Writes the workbook to path; on failure false and why, in Russian.
bool writeResultsXlsx(const std::string& path, const std::vector<ResultRow>& rows,
                      std::string& error);
