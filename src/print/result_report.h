#pragma once
// A result as the report page shows it (see PrintedReport): the person, the
// scores, the chart as the screen draws it and the interpretation of every
// leading scale.

#include <optional>
#include <vector>

#include "model/test_record.h"
#include "platform/printer/printed_report.h"

// The report of test (its name in CP866), its sections cut from the bytes of
// an interpretation file; none without one.
PrintedReport resultReport(const TestRecord& test, const std::optional<std::vector<char>>& text,
                           ReportPart part);

// The paragraphs of a section's lines (CP866): centred lines at its top are
// its heading, an indented line or one after a blank line starts a
// paragraph, the others go on the one before.
ReportSection reportSection(int scale, const std::vector<std::string>& lines);
