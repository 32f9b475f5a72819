#pragma once
// The page about a group that ends a group's report: how many persons, of
// each sex, each scale's mean and spread, how many lead on each scale (a
// tie counts for each tied scale, and the page says so), and the group's
// chart of the means.

#include <string>
#include <vector>

#include "platform/page_printer/page_cursor.h"
#include "platform/printer/printed_report.h"

struct GroupScale {
  std::string name;
  double mean = 0;
  double spread = 0;  // the standard deviation over the persons
  int lowest = 0, highest = 0;
  int leaders = 0;  // persons whose highest score is on this scale, ties counted for each
};

struct GroupSummary {
  std::string programTitle;
  std::string programVersion;
  std::string selection;  // which records, in words ("за 01.09.2026–30.09.2026"); may be empty
  int persons = 0;
  int men = 0, women = 0, sexNotGiven = 0;
  int tiedPersons = 0;             // persons leading on more than one scale
  std::vector<GroupScale> scales;  // the five, in scale order
  ReportChart chart;               // the means on the chart's axes
};

// Draws the summary on a page of its own.
void drawGroupSummaryPage(PageCursor& page, const GroupSummary& summary);
