#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "model/results_file.h"

// Appends the record of CurrentTest to kvtfio.dat in the current directory,
// creating the file with its header on the first save. The file is replaced
// whole and atomically under an exclusive lock: a crash leaves the old file or
// the new one. False, with nothing written, when the folder cannot be written,
// the disk is full, the existing file is damaged or foreign, or it already
// holds the most records its count can say.
// waiting is called once when another program holds the folder's lock,
// before the wait for it (see LockedResultsFolder::lock). On false, why
// tells a folder held past the wait, a full file and a damaged or foreign
// one from the rest, and for the rest errno says what the system refused.
enum class SaveFailure { Other, FolderBusy, FileFull, Damaged };
bool appendResultRecord(const std::function<void()>& waiting = {}, SaveFailure* why = nullptr);

// The same for a record made elsewhere, given as the file holds it (see
// appendRecord), into the results file at path, with the same lock, checks
// and replacement. beforeWrite runs under the lock with the file as it stands
// (empty when there is none) and the number the record would get; false
// from it leaves the file as it is (the record is there already).
enum class Appended { Yes, Skipped, No };
Appended appendRecordBytes(
    const std::string& path, std::span<const uint8_t> record, LockWait wait,
    const std::function<bool(std::span<const uint8_t> file, unsigned number)>& beforeWrite,
    SaveFailure* why = nullptr);
