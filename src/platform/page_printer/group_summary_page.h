#pragma once
// The pages about a group that end a group's report: the summary (the
// group's name, how many persons, of each sex, the span of their testing
// dates, each scale's mean and spread, how many lead on each scale (a tie
// counts for each tied scale, and the page says so), and the group's chart
// of the means), then the roster, a line a person with the date, the sex,
// the five scores and the leading scales.

#include <array>
#include <functional>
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

// One person of the group's roster.
struct RosterLine {
  std::string name;  // UTF-8
  std::string date;  // dd.mm.yyyy
  std::string sex;   // "мужской", "женский", or empty when not given
  std::array<int, 5> scores;
};

struct GroupSummary {
  std::string programTitle;
  std::string programVersion;
  std::string title;      // the group's name ("9 «Б», школа № 12"); may be empty
  std::string selection;  // which records, in words ("за 01.09.2026–30.09.2026"); may be empty
  std::string firstDate, lastDate;  // the span of the testing dates; empty when none is a day
  int persons = 0;
  int men = 0, women = 0, sexNotGiven = 0;
  int tiedPersons = 0;             // persons leading on more than one scale
  std::vector<GroupScale> scales;  // the five, in scale order
  ReportChart chart;               // the means on the chart's axes
  // The roster's line of each person, 0 to persons - 1, in the report's
  // order; made as the roster is drawn, so a group of any size is never
  // held twice.
  std::function<RosterLine(int)> rosterLine;
};

// Draws the summary on a page of its own, then the roster, about thirty
// persons a page, the pages numbered on their own.
void drawGroupSummaryPage(PageCursor& page, const GroupSummary& summary);
