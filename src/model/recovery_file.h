#pragma once
// The recovery file kvtfio.dat.unsaved beside the results file: the result in
// hand while it is unsaved, one record in the results file's record layout,
// so that a closed terminal, a signal or a crash does not lose it. It is
// written whenever a new result becomes unsaved and removed once the result
// is written or dropped; the program offers it back at its next start.

#include <fcntl.h>

#include <string>
#include <vector>

#include "model/results_file_format.h"

// CurrentTest becomes the unsaved result, and its record the recovery file
// (replaced whole and atomically). A recovery file that cannot be written
// costs nothing but the recovery: the result itself stays in hand.
void keepUnsavedResult();

// The result in hand is written or dropped: status None, no recovery file.
void settleUnsavedResult();

enum class RecoveryRead { None, Found, Damaged };

// The recovery file in dir (the current folder unless told): Found with its
// record (pointing into bytes), None when there is none, Damaged for a file
// that is not exactly one sound record (or not a regular file), which must
// never be taken as a result.
RecoveryRead readRecoveryFile(std::vector<uint8_t>& bytes, ResultRecord& record,
                              int dir = AT_FDCWD);

// CurrentTest from a recovered record, as the unsaved result it was; the
// recovery file stays until the result is written or dropped.
void restoreRecoveredResult(const ResultRecord& record);

// Removes the recovery file in dir (the current folder unless told), after
// the user chose to drop it or its person was erased; false when there was
// none to remove.
bool removeRecoveryFile(int dir = AT_FDCWD);

// Renames a damaged recovery file aside under a name with its date; the new
// name, or empty when it could not be renamed.
std::string setRecoveryFileAside();
