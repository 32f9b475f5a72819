#include "model/results_file_diagnosis.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "model/questionnaire.h"
#include "model/results_file_format.h"

namespace {

unsigned countAt(std::span<const uint8_t> file, size_t at) {
  return file[at] | file[at + 1] << 8;
}

// The first NUL in [p, end), or nullptr. Names are short: nearly all end
// within the first 32 bytes, looked at in one step.
[[gnu::always_inline]] inline const uint8_t* findNul(const uint8_t* p, const uint8_t* end) {
#if defined(__SSE2__)
  if (end - p >= 32) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    uint32_t low = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, zero)));
    uint32_t high = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, zero)));
    if (uint32_t nuls = low | high << 16) return p + std::countr_zero(nuls);
    p += 32;
  }
#endif
  return static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
}

struct Walk {
  size_t stop;         // where the walk stopped: the end, or the record that did not fit
  const uint8_t* nul;  // that record's NUL, if it has one before the end
};

// One record from pos: pos moves past it, or false when it does not fit
// before end (the walk's stop then in `stop`).
[[gnu::always_inline]] inline bool step(const uint8_t* base, size_t end, size_t& pos, Walk& stop) {
  const uint8_t* nul = findNul(base + pos, base + end);
  if (!nul) {
    stop = Walk{pos, nullptr};
    return false;
  }
  size_t next = static_cast<size_t>(nul - base) + 1 + kRecordFixedBytes;
  if (next > end) {
    stop = Walk{pos, nul};
    return false;
  }
  pos = next;
  return true;
}

// The records from the header on, as far as they fit whole before end:
// where each starts, into starts (emptied first). Each record ends where
// the next starts, the last at the walk's stop.
//
// Each record's start waits on the last one's NUL, so one walk waits on
// every load in turn. A large file is walked in kChains pieces at once
// instead: the first from the header, each other from just past the first
// NUL of its piece, a guess, as that NUL may lie in a record's fixed bytes.
// A guessed walk soon falls in step with the records, and the walk from the
// header, once it reaches a start that one found, takes the rest of its
// starts as they are; until then it goes on alone.
Walk walkRecords(std::span<const uint8_t> file, size_t end, std::vector<size_t>& starts) {
  constexpr size_t kChains = 8;
  constexpr size_t kChainBytes = 16 * 1024;  // below this a piece is not worth a guess
  const uint8_t* const base = file.data();
  starts.clear();
  size_t pos = kResultsHeaderSize;
  Walk stop{0, nullptr};
  // The rest from pos, one record after another.
  auto alone = [&]() {
    while (pos < end) {
      const size_t start = pos;
      if (!step(base, end, pos, stop)) return stop;
      starts.push_back(start);
    }
    return Walk{pos, nullptr};
  };
  if (end < pos + kChains * kChainBytes) return alone();

  // Walk k takes the records that start in [bound[k], bound[k + 1]).
  std::array<size_t, kChains + 1> bound;
  for (size_t k = 0; k <= kChains; ++k) bound[k] = pos + (end - pos) * k / kChains;
  std::array<std::vector<size_t>, kChains> found;  // walk 0's are `starts`
  std::array<size_t, kChains> at;
  std::array<bool, kChains> going, failed{};
  std::array<Walk, kChains> stopped{};
  at[0] = pos;
  going[0] = true;
  for (size_t k = 1; k < kChains; ++k) {
    const uint8_t* nul = findNul(base + bound[k], base + end);
    at[k] = nul ? static_cast<size_t>(nul - base) + 1 + kRecordFixedBytes : end;
    going[k] = at[k] < end;
    found[k].reserve(starts.capacity() / kChains + 64);
  }
  // A step of every walk in turn, so that their loads overlap.
  for (bool stepped = true; stepped;) {
    stepped = false;
    for (size_t k = 0; k < kChains; ++k) {
      if (!going[k]) continue;
      if (at[k] >= bound[k + 1]) {
        going[k] = false;
        continue;
      }
      const size_t start = at[k];
      if (!step(base, end, at[k], stopped[k])) {
        failed[k] = true;
        going[k] = false;
        continue;
      }
      (k == 0 ? starts : found[k]).push_back(start);
      stepped = true;
    }
  }
  if (failed[0]) return stopped[0];

  pos = at[0];
  for (size_t k = 1; k < kChains; ++k) {
    const std::vector<size_t>& theirs = found[k];
    size_t j = 0;
    // Alone until a start walk k found, or past the last of them.
    for (;;) {
      while (j < theirs.size() && theirs[j] < pos) ++j;
      if (j == theirs.size() || theirs[j] == pos) break;
      const size_t start = pos;
      if (!step(base, end, pos, stop)) return stop;
      starts.push_back(start);
    }
    if (j == theirs.size()) continue;
    // In step with walk k: the rest of its starts are the file's.
    starts.insert(starts.end(), theirs.begin() + static_cast<std::ptrdiff_t>(j), theirs.end());
    pos = at[k];
    if (failed[k]) return stopped[k];
  }
  return alone();
}

}  // namespace

ResultsFileDiagnosis diagnoseResultsFile(std::span<const uint8_t> file) {
  ResultsFileDiagnosis d{};
  diagnoseResultsFile(file, d);
  return d;
}

namespace {

// The flaw of a record from its name and its fixed bytes.
RecordFault faultOf(const uint8_t* name, size_t length, const uint8_t* fixed) {
  if (length == 0) return {RecordFlaw::EmptyName};
  if (length > kPersonNameLength) return {RecordFlaw::NameTooLong, static_cast<unsigned>(length)};
  for (size_t i = 0; i < length; ++i)
    if (name[i] < 0x20) return {RecordFlaw::ControlInName, name[i]};
  if (fixed[0] != 1 && fixed[0] != 2) return {RecordFlaw::NoSex};
  if (fixed[1] == 0) return {RecordFlaw::NoDay};
  if (fixed[2] == 0) return {RecordFlaw::NoMonth};
  const uint8_t* scores = fixed + 4;
  unsigned sum = 0;
  for (int s = 0; s < kScaleCount; ++s) {
    if (scores[s] > kKeyPairsPerScale) return {RecordFlaw::ScoreTooHigh, scores[s], s};
    sum += scores[s];
  }
  // Each question adds one to one scale.
  if (sum != kQuestionCount) return {RecordFlaw::WrongScoreSum, sum};
  return {};
}

}  // namespace

RecordFault recordFlaw(std::span<const uint8_t> file, size_t nameOffset) {
  const uint8_t* name = file.data() + nameOffset;
  const size_t length = std::strlen(reinterpret_cast<const char*>(name));
  return faultOf(name, length, name + length + 1);
}

void diagnoseResultsFile(std::span<const uint8_t> file, ResultsFileDiagnosis& d) {
  diagnoseResultsStructure(file, d);
  const std::vector<size_t>& starts = d.wholeRecords;
  for (size_t k = 0; k < starts.size(); ++k) {
    // A record's fixed bytes end where the next starts: no search for its NUL.
    const RecordFault flaw =
        k + 1 < starts.size()
            ? faultOf(file.data() + starts[k], starts[k + 1] - kRecordFixedBytes - 1 - starts[k],
                      file.data() + starts[k + 1] - kRecordFixedBytes)
            : recordFlaw(file, starts[k]);
    if (flaw.flaw == RecordFlaw::None) continue;
    // Too large stays the file's fault: it is refused before anything is read.
    if (d.fault != ResultsFileFault::TooLarge) d.fault = ResultsFileFault::UnsoundRecord;
    d.flaw = flaw;
    d.brokenRecord = static_cast<unsigned>(k + 1);
    d.faultOffset = starts[k];
    d.faultBytes = 0;
    d.wholeRecords.resize(k);
    return;
  }
}

void diagnoseResultsStructure(std::span<const uint8_t> file, ResultsFileDiagnosis& d) {
  std::vector<size_t> starts = std::move(d.wholeRecords);
  d = ResultsFileDiagnosis{ResultsFileFault::None, file.size(), 0, {}, 0, 0, RecordFault{}, 0};
  if (file.empty()) {
    d.fault = ResultsFileFault::Empty;
    return;
  }
  if (file.size() < kResultsHeaderSize) {
    d.fault = ResultsFileFault::ShortHeader;
    return;
  }
  if (file.size() < kResultsHeaderSize + kResultsCountSize) {
    d.fault = ResultsFileFault::NoCount;
    return;
  }
  if (file.size() > kMaxResultsFileSize) {
    // Every record that could be kept lies within the largest size.
    d.fault = ResultsFileFault::TooLarge;
    walkRecords(file, kMaxResultsFileSize, starts);
    d.wholeRecords = std::move(starts);
    return;
  }

  const size_t countAtEnd = file.size() - kResultsCountSize;
  d.count = countAt(file, countAtEnd);
  starts.reserve(d.count);
  Walk walk = walkRecords(file, countAtEnd, starts);
  if (walk.stop == countAtEnd && !walk.nul) {
    d.wholeRecords = std::move(starts);
    if (d.count != d.wholeRecords.size())
      d.fault = ResultsFileFault::CountMismatch;
    else if (d.count == 0)
      d.fault = ResultsFileFault::NoRecords;
    return;
  }

  // A sound file ends at the first record end whose next two bytes count
  // the records before them; bytes after that are not the file's.
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : walk.stop;
    if (end + kResultsCountSize < file.size() && countAt(file, end) == k + 1) {
      d.fault = ResultsFileFault::TrailingBytes;
      d.count = static_cast<unsigned>(k + 1);
      starts.resize(k + 1);
      d.wholeRecords = std::move(starts);
      d.faultOffset = end + kResultsCountSize;
      d.faultBytes = file.size() - d.faultOffset;
      return;
    }
  }

  d.brokenRecord = static_cast<unsigned>(starts.size() + 1);
  d.faultOffset = walk.stop;
  if (!walk.nul) {
    d.fault = ResultsFileFault::NameWithoutEnd;
  } else {
    d.fault = ResultsFileFault::RecordPastEnd;
    d.faultBytes = static_cast<size_t>(walk.nul - file.data()) + 1 + kRecordFixedBytes - countAtEnd;
  }
  // Without a count the last two bytes may still complete records.
  Walk whole = walkRecords(file, file.size(), starts);
  if (whole.stop == file.size() && !whole.nul) d.fault = ResultsFileFault::CountMissing;
  d.wholeRecords = std::move(starts);
}
