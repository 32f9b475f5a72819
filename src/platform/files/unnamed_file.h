#pragma once
// Files that take their name only once they are whole: written with no name
// at all (O_TMPFILE), so that a process killed part-way leaves nothing
// behind, then linked in under a name nothing has yet.

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "platform/files/posix_file.h"

// A new file with no name in the folder dir (AT_FDCWD for the current one),
// open for reading and writing, with mode; an invalid Fd with errno where
// the folder's file system has no such files (EOPNOTSUPP, EISDIR, EINVAL).
Fd openUnnamedFile(int dir, mode_t mode);

// A name that opens the unnamed file fd, for code that opens by name.
std::string unnamedFilePath(int fd);

// Gives the unnamed file fd the name in dir, never over what has it already
// (a file, a link, a FIFO: false with errno EEXIST).
bool nameUnnamedFile(int fd, int dir, const char* name);

// Makes name in dir a new file holding data: never opening or replacing what
// has the name (EEXIST), never following a link, and never seen part-way
// where the file system has unnamed files (elsewhere it is written under its
// name directly). Not synced. False with errno, and nothing left.
bool writeNewFile(int dir, const char* name, std::span<const uint8_t> data, mode_t mode);
