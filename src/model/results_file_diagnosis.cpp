#include "model/results_file_diagnosis.h"

#include <cstring>

#include "model/results_file_format.h"

namespace {

unsigned countAt(std::span<const uint8_t> file, size_t at) {
  return file[at] | file[at + 1] << 8;
}

struct Walk {
  std::vector<size_t> starts;  // of the whole records
  std::vector<size_t> ends;    // one past each
  size_t stop;                 // where the walk stopped: the end, or the record that did not fit
  const uint8_t* nul;          // that record's NUL, if it has one before the end
};

// The records from the header on, as far as they fit whole before end.
Walk walkRecords(std::span<const uint8_t> file, size_t end) {
  Walk walk{{}, {}, kResultsHeaderSize, nullptr};
  size_t pos = kResultsHeaderSize;
  while (pos < end) {
    walk.stop = pos;
    walk.nul = static_cast<const uint8_t*>(std::memchr(file.data() + pos, 0, end - pos));
    if (!walk.nul) return walk;
    size_t next = static_cast<size_t>(walk.nul - file.data()) + 1 + kRecordFixedBytes;
    if (next > end) return walk;
    walk.starts.push_back(pos);
    walk.ends.push_back(next);
    pos = next;
  }
  walk.stop = pos;
  walk.nul = nullptr;
  return walk;
}

}  // namespace

ResultsFileDiagnosis diagnoseResultsFile(std::span<const uint8_t> file) {
  ResultsFileDiagnosis d{ResultsFileFault::None, file.size(), 0, {}, 0, 0, 0};
  if (file.empty()) {
    d.fault = ResultsFileFault::Empty;
    return d;
  }
  if (file.size() < kResultsHeaderSize) {
    d.fault = ResultsFileFault::ShortHeader;
    return d;
  }
  if (file.size() < kResultsHeaderSize + kResultsCountSize) {
    d.fault = ResultsFileFault::NoCount;
    return d;
  }

  const size_t countAtEnd = file.size() - kResultsCountSize;
  d.count = countAt(file, countAtEnd);
  Walk walk = walkRecords(file, countAtEnd);
  if (walk.stop == countAtEnd && !walk.nul) {
    d.wholeRecords = std::move(walk.starts);
    if (d.count != d.wholeRecords.size())
      d.fault = ResultsFileFault::CountMismatch;
    else if (d.count == 0)
      d.fault = ResultsFileFault::NoRecords;
    return d;
  }

  // A sound file ends at the first record end whose next two bytes count
  // the records before them; bytes after that are not the file's.
  for (size_t k = 0; k < walk.ends.size(); ++k) {
    const size_t end = walk.ends[k];
    if (end + kResultsCountSize < file.size() && countAt(file, end) == k + 1) {
      d.fault = ResultsFileFault::TrailingBytes;
      d.count = static_cast<unsigned>(k + 1);
      d.wholeRecords.assign(walk.starts.begin(), walk.starts.begin() + k + 1);
      d.faultOffset = end + kResultsCountSize;
      d.faultBytes = file.size() - d.faultOffset;
      return d;
    }
  }

  d.brokenRecord = static_cast<unsigned>(walk.starts.size() + 1);
  d.faultOffset = walk.stop;
  if (!walk.nul) {
    d.fault = ResultsFileFault::NameWithoutEnd;
  } else {
    d.fault = ResultsFileFault::RecordPastEnd;
    d.faultBytes = static_cast<size_t>(walk.nul - file.data()) + 1 + kRecordFixedBytes - countAtEnd;
  }
  // Without a count the last two bytes may still complete records.
  Walk whole = walkRecords(file, file.size());
  if (whole.stop == file.size() && !whole.nul) d.fault = ResultsFileFault::CountMissing;
  d.wholeRecords = std::move(whole.starts);
  return d;
}
