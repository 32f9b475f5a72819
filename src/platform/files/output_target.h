#pragma once
// A file a command is told to write (a PDF, an export, a repaired copy) takes
// the place only of a regular file, and never of what the command reads: a
// device, FIFO, socket or folder under that name stays as it is, --force or
// not, since renaming over it would put a file in its place.

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>

// Which file a name or descriptor is, whatever name it goes by.
struct FileIdentity {
  dev_t device;
  ino_t inode;
};

// The file path names (links followed), or nullopt when there is none.
std::optional<FileIdentity> identityOf(const std::string& path);
std::optional<FileIdentity> identityOf(int fd);

// Why path must not be written, in Russian (UTF-8) and naming it, or
// nullopt when it may be: something not a regular file there, one of
// inputs, or any name already taken (a dangling link too) unless replace.
// When a regular file is to be replaced, mode keeps only the permission
// bits it has too, so a file its owner kept private stays private.
std::optional<std::string> outputRefusal(const std::string& path,
                                         std::span<const FileIdentity> inputs, bool replace,
                                         mode_t& mode);
