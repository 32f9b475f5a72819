#pragma once
// Files a running process holds with a kernel lock (flock) for as long as it
// has them open. The lock goes with the process however it ends, so a held
// file always means a live holder, never a mark a killed one left behind.

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/posix_file.h"

enum class Hold {
  Taken,       // fd holds the file, and name is still that file
  Busy,        // another process holds it; fd has it open, unlocked, to be read
  Missing,     // there is no such name
  NotRegular,  // a symbolic link (never followed), FIFO, device or folder
  Failed,      // it could not be opened or locked; errno says why
};

// Opens name in dir for reading and takes its lock without waiting.
Hold holdFile(int dir, const char* name, Fd& fd);

// A temporary file for name in dir, of the shape replaceFile makes, holding
// data, synced, given mode and locked before anything is written to it; its
// name in tempName. The caller renames it into place, the lock going with it.
// Invalid, with no temporary file left, on failure.
Fd writeHeldTemp(int dir, std::string_view name, std::span<const uint8_t> data, mode_t mode,
                 std::string& tempName);

// Removes the temporary files for name in dir that nobody holds: those a
// process killed part-way left; one still being written stays.
void removeUnheldTemps(int dir, std::string_view name);

// True when name in dir is still the file fd has open.
bool stillNamed(int dir, const char* name, int fd);
