#pragma once
// The text of a person's report planned onto pages before any is drawn: the
// lines from under the head of the first page down to the foot of each, and
// the remarks block at the foot of the last, never on a page without text.

#include <pango/pango.h>

#include <cstddef>
#include <vector>

// The remarks block's height, label to signature.
inline constexpr double kRemarksPt = 54;

// One line of the text below the head, as the pages are planned: a line of
// a laid-out heading or paragraph.
struct FlowLine {
  PangoLayoutLine* line;
  double x, height, baseline;  // in the line's layout
  double gapBefore;            // from the line before, unless it starts a page
  bool keepWithNext;           // a heading's: never the last on a page
};

// Where each line goes: its page (0 the first) and its top.
struct LinePlace {
  int page;
  double y;
};

struct FlowPlan {
  std::vector<LinePlace> places;
  int pages = 1;
};

// The lines set from firstTop on the first page and from nextTop on the
// pages after it, down to bottom, with room for the remarks block under the
// last: where it would stand on a page of its own, the last lines go over
// with it.
FlowPlan planFlow(const std::vector<FlowLine>& lines, double firstTop, double nextTop,
                  double bottom);
