/*
 * Adds one record to a results file by building the whole new file in memory and then replacing
 * the old one. Both public functions go through appendUnderLock, which locks the folder, reads the
 * file, builds its successor, asks beforeWrite and replaces it. The lock is held from the read to
 * the replacement, so another program taking the same lock cannot make the record's number stale
 * in between.
 */
#include "model/append_result_record.h"

#include <cerrno>
#include <vector>

#include "model/recovery_file.h"
#include "model/results_file_format.h"

namespace {

// The whole new file: the old one with the record in place of its count, or
// a header and the record; then the new count.
bool buildNewFile(const std::vector<uint8_t>* old, std::span<const uint8_t> record,
                  std::vector<uint8_t>& out, unsigned& count, SaveFailure& why) {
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
    // The count ends the file, so it is cut off before the record goes in and written anew after
    // it: a file of 7 records becomes its old bytes without the count, the eighth record and the
    // count 8.
    out.assign(old->begin(), old->end() - kResultsCountSize);
  } else {
    out = resultsFileHeader();
  }
  out.insert(out.end(), record.begin(), record.end());
  appendRecordCount(out, count);
  return true;
}

Appended appendUnderLock(const std::string& path, std::span<const uint8_t> record, LockWait wait,
                         const std::function<void()>& waiting,
                         const std::function<bool(std::span<const uint8_t>, unsigned)>& beforeWrite,
                         SaveFailure& failure) {
  // Set first, so a return that names no reason of its own leaves Other.
  failure = SaveFailure::Other;
  const ResultsFilePlace place = resultsFilePlace(path);
  auto folder = LockedResultsFolder::lock(place.folder, waiting, wait);
  if (!folder) {
    // errno is read straight after the failed lock, before another call can change it.
    if (errno == EWOULDBLOCK) failure = SaveFailure::FolderBusy;
    return Appended::No;
  }
  std::vector<uint8_t> old;
  mode_t mode;
  ResultsFileRead read = readResultsFile(*folder, place.name.c_str(), old, mode);
  if (read == ResultsFileRead::Failed) return Appended::No;
  std::vector<uint8_t> file;
  unsigned number;
  if (!buildNewFile(read == ResultsFileRead::Read ? &old : nullptr, record, file, number, failure))
    return Appended::No;
  // Asked only once the new file is built, so a damaged or full file is reported without calling
  // it.
  if (!beforeWrite(old, number)) return Appended::Skipped;
  return replaceResultsFile(*folder, place.name.c_str(), file, mode) != Replaced::No ? Appended::Yes
                                                                                     : Appended::No;
}

}  // namespace

bool appendResultRecord(const std::function<void()>& waiting, SaveFailure* why) {
  SaveFailure ignored;
  std::vector<uint8_t> record;
  appendRecord(record, currentResultRecord());
  return appendUnderLock(
             kResultsFileName, record, LockWait::AFewSeconds, waiting,
             [](std::span<const uint8_t>, unsigned number) {
               markUnsavedResultSaving(number);
               return true;
             },
             why ? *why : ignored) == Appended::Yes;
}

Appended appendRecordBytes(
    const std::string& path, std::span<const uint8_t> record, LockWait wait,
    const std::function<bool(std::span<const uint8_t>, unsigned)>& beforeWrite, SaveFailure* why) {
  SaveFailure ignored;
  return appendUnderLock(path, record, wait, {}, beforeWrite, why ? *why : ignored);
}
