#include "model/append_result_record.h"

#include <cerrno>
#include <vector>

#include "model/recovery_file.h"
#include "model/results_file.h"
#include "model/results_file_format.h"

namespace {

// The whole new file: the old one with the record in place of its count, or
// a header and the record; then the new count.
bool buildNewFile(const std::vector<uint8_t>* old, std::vector<uint8_t>& out, unsigned& count,
                  SaveFailure& why) {
  count = 1;
  if (old) {
    auto layout = checkResultsFile(*old);
    if (!layout) {
      why = SaveFailure::Damaged;
      return false;
    }
    if (layout->count >= kMaxRecordCount) {
      why = SaveFailure::FileFull;
      return false;
    }
    count = layout->count + 1;
    out.assign(old->begin(), old->end() - kResultsCountSize);
  } else {
    out = resultsFileHeader();
  }
  appendRecord(out, currentResultRecord());
  appendRecordCount(out, count);
  return true;
}

}  // namespace

bool appendResultRecord(const std::function<void()>& waiting, SaveFailure* why) {
  SaveFailure ignored;
  SaveFailure& failure = why ? *why : ignored;
  failure = SaveFailure::Other;
  const ResultsFilePlace place = resultsFilePlace(kResultsFileName);
  auto folder = LockedResultsFolder::lock(place.folder, waiting);
  if (!folder) {
    if (errno == EWOULDBLOCK) failure = SaveFailure::FolderBusy;
    return false;
  }
  std::vector<uint8_t> old;
  mode_t mode;
  ResultsFileRead read = readResultsFile(*folder, place.name.c_str(), old, mode);
  if (read == ResultsFileRead::Failed) return false;
  std::vector<uint8_t> file;
  unsigned number;
  if (!buildNewFile(read == ResultsFileRead::Read ? &old : nullptr, file, number, failure))
    return false;
  markUnsavedResultSaving(number);
  return replaceResultsFile(*folder, place.name.c_str(), file, mode) != Replaced::No;
}
