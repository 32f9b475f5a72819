#include "platform/page_printer/report_flow.h"

namespace {

// Lines of the text that end on the page of the remarks, at the least.
constexpr size_t kLinesWithRemarks = 3;

// The lines set from firstTop on the first page and from nextTop on the
// pages after it, down to bottom, a page turned early before line
// breakBefore; the remarks block (remarks high) goes at the foot of the
// last page.
FlowPlan planOnce(const std::vector<FlowLine>& lines, double firstTop, double nextTop,
                  double bottom, size_t breakBefore) {
  FlowPlan plan;
  int page = 0;
  double y = firstTop;
  bool lineOnPage = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    double gap = lineOnPage ? lines[i].gapBefore : 0;
    // A heading goes over with the first two lines of its text.
    double need = gap + lines[i].height;
    if (lines[i].keepWithNext) {
      size_t j = i;
      auto take = [&] { ++j, need += lines[j].gapBefore + lines[j].height; };
      while (j + 1 < lines.size() && lines[j].keepWithNext) take();
      if (j + 1 < lines.size()) take();
    }
    const bool mayTurn = page == 0 || lineOnPage;
    if (mayTurn && (i == breakBefore || y + need > bottom)) {
      ++page;
      y = nextTop;
      gap = 0;
      lineOnPage = false;
    }
    plan.places.push_back({page, y + gap});
    y += gap + lines[i].height;
    lineOnPage = true;
  }
  plan.pages = page + 1;
  return plan;
}

}  // namespace

FlowPlan planFlow(const std::vector<FlowLine>& lines, double firstTop, double nextTop,
                  double bottom) {
  FlowPlan plan = planOnce(lines, firstTop, nextTop, bottom, lines.size());
  const double end = lines.empty() ? firstTop : plan.places.back().y + lines.back().height;
  if (lines.empty() || bottom - end >= kRemarksPt) return plan;
  size_t from = lines.size() > kLinesWithRemarks ? lines.size() - kLinesWithRemarks : 0;
  while (from > 0 && lines[from - 1].keepWithNext) --from;
  return planOnce(lines, firstTop, nextTop, bottom, from);
}
