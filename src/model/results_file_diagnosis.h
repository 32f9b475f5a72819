#pragma once
// What exactly is wrong with a results file, for the tools that check and
// mend it, and which of its records can still be read whole.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum class ResultsFileFault : uint8_t {
  None,            // sound
  Empty,           // no bytes at all
  ShortHeader,     // fewer bytes than a header
  NoCount,         // a header and fewer than the count's two bytes after it
  NoRecords,       // a header and a count of 0: a file the program never leaves
  CountMismatch,   // the records end at the count, but the count says another number
  NameWithoutEnd,  // a name runs up to the count without its NUL
  RecordPastEnd,   // a record's fixed bytes run into the count or past the file's end
  CountMissing,    // whole records run to the very end: no count after them
  TrailingBytes,   // a sound file with bytes after its count
  TooLarge,        // more bytes than the format ever holds
  UnsoundRecord,   // a record reads whole, but holds what no save writes
};

// What no save writes in a record: the file around it was damaged (zeros
// left by a crash on some file systems) or made by another program.
enum class RecordFlaw : uint8_t {
  None,
  EmptyName,
  NameTooLong,    // longer than the name field takes
  ControlInName,  // a byte below 0x20, which no key types
  NoDay,
  NoMonth,
  NoSex,
  ScoreTooHigh,   // a scale's score over the pairs that hold it
  WrongScoreSum,  // scores that do not add up to a point a question
};

// A record's flaw and the figure that shows it.
struct RecordFault {
  RecordFlaw flaw = RecordFlaw::None;
  // NameTooLong the name's length, ControlInName the byte, ScoreTooHigh the
  // score, WrongScoreSum their sum.
  unsigned value = 0;
  int scale = 0;  // ScoreTooHigh: whose score
};

struct ResultsFileDiagnosis {
  ResultsFileFault fault;
  size_t size;     // of the bytes diagnosed
  unsigned count;  // what the count says: the last two bytes, or for TrailingBytes the
                   // count that ends the sound part
  // Where each record that reads whole starts (its name), in file order: for
  // TrailingBytes those before the count, for TooLarge those within the
  // largest size the format holds, otherwise every record from the header on
  // up to the first that does not fit in the file.
  std::vector<size_t> wholeRecords;
  // NameWithoutEnd, RecordPastEnd, UnsoundRecord: the record (from 1) and
  // where it starts; TrailingBytes: where the bytes after the count start.
  unsigned brokenRecord;
  size_t faultOffset;
  // UnsoundRecord, and TooLarge when a record within the size is unsound
  // (brokenRecord and faultOffset then say which): what is wrong with it.
  // wholeRecords ends before that record.
  RecordFault flaw;
  // RecordPastEnd: how many bytes the record lacks before the count;
  // TrailingBytes: how many bytes follow the count.
  size_t faultBytes;
};

// A file larger than kMaxResultsFileSize is TooLarge whatever it holds, so a
// reader need take no more than its first kMaxResultsFileSize + 1 bytes.
// A record that reads whole but is unsound ends the file's sound part
// first: nothing after it is sound either.
ResultsFileDiagnosis diagnoseResultsFile(std::span<const uint8_t> file);

// The same into d, whose record list keeps its memory from one file to the
// next.
void diagnoseResultsFile(std::span<const uint8_t> file, ResultsFileDiagnosis& d);

// The structure alone, the records' fields unread, as the program reads its
// file: as above, but never UnsoundRecord.
void diagnoseResultsStructure(std::span<const uint8_t> file, ResultsFileDiagnosis& d);

// What is wrong with the record whose name starts at nameOffset, a whole one.
RecordFault recordFlaw(std::span<const uint8_t> file, size_t nameOffset);
