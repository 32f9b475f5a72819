#pragma once
// A result as the report page shows it (see PrintedReport): the person, the
// scores, the chart as the screen draws it and the interpretation of every
// leading scale.

#include <optional>
#include <string>
#include <vector>

#include "model/test_record.h"
#include "platform/printer/printed_report.h"

// The report of test (its name in CP866), its sections cut from the bytes of
// an interpretation file; none without one, and textMissing (UTF-8) says why
// in their place.
PrintedReport resultReport(const TestRecord& test, const std::optional<std::vector<char>>& text,
                           ReportPart part, const std::string& textMissing = "");

// The paragraphs of a section's lines (CP866): centred lines at its top are
// its heading, an indented line or one after a blank line starts a
// paragraph, the others go on the one before.
ReportSection reportSection(int scale, const std::vector<std::string>& lines);
