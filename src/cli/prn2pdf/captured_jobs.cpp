#include "cli/prn2pdf/captured_jobs.h"

#include <algorithm>
#include <string_view>

namespace {
// The interpretation job: two feeds, the indent, emphasized, "ФИО: ".
constexpr std::string_view kTextJob =
    "\n\n      \x1b"
    "E\x94\x88\x8e: ";
// The chart job: band spacing, two feeds, the margin and the first band.
constexpr std::string_view kChartJob =
    "\x1b"
    "3\x18\n\n        \x1b"
    "L\x80\x02";

bool startsAt(std::span<const uint8_t> s, size_t at, std::string_view prefix) {
  return s.size() - at >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; });
}
}  // namespace

std::vector<std::span<const uint8_t>> capturedJobs(std::span<const uint8_t> stream) {
  std::vector<std::span<const uint8_t>> jobs;
  size_t from = 0;
  for (size_t at = 1; at < stream.size(); ++at) {
    if (stream[at] != '\n' && stream[at] != 0x1B) continue;
    if (startsAt(stream, at, kTextJob) || startsAt(stream, at, kChartJob)) {
      jobs.push_back(stream.subspan(from, at - from));
      from = at;
    }
  }
  if (from < stream.size()) jobs.push_back(stream.subspan(from));
  return jobs;
}
