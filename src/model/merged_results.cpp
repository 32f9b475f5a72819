/*
 * Counts the first file's records by their bytes, then uses those counts up against the second's,
 * appending what is left over.
 */
#include "model/merged_results.h"

#include <map>

#include "model/results_file_format.h"

bool mergedResults(std::span<const uint8_t> file, std::span<const uint8_t> add,
                   std::vector<uint8_t>& out, unsigned& added, unsigned& alreadyThere) {
  auto held = checkResultsFile(file);
  auto adding = checkResultsFile(add);
  if (!held || !adding) return false;
  std::map<std::vector<uint8_t>, unsigned> times;
  for (unsigned i = 0; i < held->count; ++i) {
    auto r = recordBytesAt(file, *held, i);
    ++times[std::vector<uint8_t>(r.begin(), r.end())];
  }
  // Drops the old count, since the new one must follow the last record.
  out.assign(file.begin(), file.end() - kResultsCountSize);
  unsigned count = held->count;
  added = alreadyThere = 0;
  for (unsigned i = 0; i < adding->count; ++i) {
    auto r = recordBytesAt(add, *adding, i);
    // An unknown record starts at 0 and is appended: X twice in file and three times in add gives
    // two matched, one added.
    unsigned& left = times[std::vector<uint8_t>(r.begin(), r.end())];
    if (left > 0) {
      --left;
      ++alreadyThere;
      continue;
    }
    // By now out has records but no count, so it is no results file after false.
    if (count >= kMaxRecordCount) return false;
    out.insert(out.end(), r.begin(), r.end());
    ++count;
    ++added;
  }
  appendRecordCount(out, count);
  return true;
}
