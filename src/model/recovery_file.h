#pragma once
// The recovery files beside the results file: each running program keeps the
// result in hand, while it is unsaved, in a file of its own,
// kvtfio.dat.unsaved.N (the lowest number free when it was made), so that a
// closed terminal, a signal or a crash does not lose it. The program holds
// its file with a kernel lock for as long as it runs; a file nobody holds is
// one a lost program left, and the next start offers it back. A program
// offering or taking such a file holds it the same way.
//
// The file is one record in the results file's layout. While a save of it is
// under way, two bytes follow: the number the record gets in the results
// file, low byte first, so that a start after a kill between the save and the
// file's removal finds the record already saved.

#include <fcntl.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/results_file_format.h"
#include "platform/files/posix_file.h"

// CurrentTest becomes the unsaved result, and its record this program's
// recovery file (replaced whole and atomically, never another's). False when
// the file could not be written: the result is then only in memory.
bool keepUnsavedResult();

// The result in hand is written or dropped: status None, no recovery file.
void settleUnsavedResult();

// A save of the unsaved result is about to make it record number of the
// results file: the recovery file says so, until it is removed.
void markUnsavedResultSaving(unsigned number);

// This program's recovery file, empty while it has none.
const std::string& ownRecoveryFileName();

// True for the name of a recovery file: kvtfio.dat.unsaved.N, or
// kvtfio.dat.unsaved as earlier versions of the program named it.
bool isRecoveryFileName(std::string_view entry);

// The recovery files in dir, oldest first.
std::vector<std::string> recoveryFileNames(int dir = AT_FDCWD);

// A recovery file as found: held by this program unless busy.
struct RecoveryFile {
  std::string name;
  Fd fd = Fd();
  bool busy = false;  // a running program holds it (its own, or one it offers)
  std::vector<uint8_t> bytes;
  ResultRecord record{};  // points into bytes
  unsigned savedAs = 0;   // the record's number in the results file, 0 if no save was under way
};

enum class RecoveryRead { None, Found, Damaged };

// Takes hold of the recovery file name in dir and reads it: Found with its
// record, None when it is gone, Damaged for a file that is not exactly one
// sound record (or not a regular file, a symbolic link among them), which
// must never be taken as a result. A file another program holds is read but
// not held (busy); one this user may not read is busy too, and not read.
RecoveryRead claimRecoveryFile(const std::string& name, RecoveryFile& file, int dir = AT_FDCWD);

// True when the save the file was made for went through: the results file in
// the current folder holds its record under the number it carries, or, where
// an erase or a repair has moved the records since, anywhere.
bool alreadySaved(const RecoveryFile& file);

// CurrentTest from a found file, as the unsaved result it was; the file
// becomes this program's own, until the result is written or dropped.
void restoreRecoveredResult(RecoveryFile&& file);

// Removes a file this program holds, after the user chose to drop it, its
// person was erased or its record was found saved; false when it could not.
bool removeRecoveryFile(RecoveryFile& file, int dir = AT_FDCWD);

// Renames a damaged recovery file aside under its name and its date; the new
// name, or empty when it could not be renamed.
std::string setRecoveryFileAside(const std::string& name);
