#pragma once
// A printed report as JSON, for the browser page's print view: the person,
// the scores, the chart as the screen draws it (with each column's fill
// pattern as its eight rows) and the interpretation's sections.

#include <string>

#include "platform/printer/printed_report.h"

std::string reportJson(const PrintedReport& report);
