#pragma once
// The results file on disk: every writer takes the folder's lock, reads the
// file whole and replaces it whole through a synced temporary file, so a crash
// leaves the old file or the new one and two writers never interleave.

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/posix_file.h"

// How long a writer waits for another program that holds the folder's lock
// and makes no change to the results file meanwhile (a save takes
// milliseconds, so this is a program that hangs or a lock taken by hand)
// before its write fails.
inline constexpr unsigned kLockWaitMs = 3000;

// The folder that holds a results file, locked against every other writer
// for as long as this lives. The folder is the lock, since the file itself is
// replaced by each write.
// How a writer waits for the lock: the program's own save gives up after
// kLockWaitMs, so a hung holder cannot freeze its screen; a command run by
// hand waits its turn however long the program's saves keep it.
enum class LockWait { AFewSeconds, AsLongAsItTakes };

class LockedResultsFolder {
 public:
  // Opens folder and takes its lock. When another program holds it,
  // waiting is called once and the lock is waited for as wait says; nullopt
  // when the folder cannot be opened, or with errno EWOULDBLOCK when the lock
  // stays taken.
  static std::optional<LockedResultsFolder> lock(const std::string& folder,
                                                 const std::function<void()>& waiting = {},
                                                 LockWait wait = LockWait::AFewSeconds);
  int dir() const { return dir_.get(); }
  const std::string& path() const { return path_; }

 private:
  LockedResultsFolder(Fd dir, std::string path) : dir_(std::move(dir)), path_(std::move(path)) {}
  Fd dir_;
  std::string path_;
};

// Where a results file really lies: for a symbolic link, the folder and name
// of the file it points to (followed to the end), so that every writer locks
// and replaces that file, not the link; else path's own folder and name.
struct ResultsFilePlace {
  std::string folder;
  std::string name;
};
ResultsFilePlace resultsFilePlace(const std::string& path);

enum class ResultsFileRead { Read, Missing, Failed };

// The file's bytes and permission bits (for a missing file, those a new one
// gets). Failed leaves errno saying why: EFBIG for a file larger than the
// format holds, which is refused before it is read.
ResultsFileRead readResultsFile(const LockedResultsFolder& folder, const char* name,
                                std::vector<uint8_t>& bytes, mode_t& mode);

// Replaces the file by bytes. Anything but Replaced::No means the new file
// is in place: the write has happened and must not be made again.
Replaced replaceResultsFile(const LockedResultsFolder& folder, const char* name,
                            std::span<const uint8_t> bytes, mode_t mode);
