#pragma once
// A person's report on paper: the program's title; the person, the date and
// the sex; the scores in a table with the leading scales marked; the chart;
// the interpretation of every leading scale under its heading, in justified
// paragraphs; a line for the counsellor's remarks and signature. One page
// where it fits (the text is set a little smaller first), else the text
// goes on to the next.

#include "platform/page_printer/page_cursor.h"
#include "platform/printer/printed_report.h"

// Draws the report's part on pages of its own, from a new page.
void drawReportPages(PageCursor& page, const PrintedReport& report);
