/*
 * Reads and writes whole files through raw descriptors, with Fd closing each one when its owner
 * goes. A replacement runs from createReplaceTemp, which makes a hidden file, through writeTemp,
 * which fills and syncs it, to a rename over the old name. createFile prefers a file with no name
 * and falls back to the same temporary route, ending in renameNoReplace. The cleaning side,
 * isReplaceTemp and removeReplaceTemps, recognises leftovers by the same prefix, alphabet and
 * suffix that the making side uses, so those must change together.
 */
#include "platform/files/posix_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/files/unnamed_file.h"

Fd::~Fd() {
  if (fd_ >= 0) ::close(fd_);
}

// The descriptor held before is closed first, then other is left at -1, so two owners never close
// one number.
Fd& Fd::operator=(Fd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

// Released before the result is known, so the destructor cannot close the number again after a
// failure, when it may already belong to another file.
bool Fd::close() {
  return ::close(release()) == 0;
}

Fd openRegularFile(int dir, const char* path) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  Fd fd(::openat(dir, path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.ok()) return fd;
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return Fd();
  }
  // Non-blocking mode served only the open; later reads get an ordinary descriptor.
  int flags = fcntl(fd.get(), F_GETFL);
  if (flags >= 0) fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::optional<std::span<const uint8_t>> readWholeInto(int fd, std::vector<uint8_t>& buffer,
                                                      size_t limit) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return std::nullopt;
  // The size is fixed here, so bytes appended afterwards are not read. A 10-byte file with limit 4
  // gives 4.
  const size_t size = std::min(static_cast<size_t>(st.st_size), limit);
  // Never shrunk: after a 100-byte file, a 40-byte one leaves 60 stale bytes past the span. The
  // next call may reallocate and invalidate an earlier span.
  if (buffer.size() < size) buffer.resize(size);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, buffer.data() + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;  // the file shrank since fstat
    done += static_cast<size_t>(n);
  }
  return std::span<const uint8_t>(buffer.data(), done);
}

bool readWhole(int fd, std::vector<uint8_t>& out, size_t limit) {
  out.clear();
  auto file = readWholeInto(fd, out, limit);
  if (!file) return false;
  // Cuts the vector to what was read, which is less than its size if the file shrank.
  out.resize(file->size());
  return true;
}

bool writeWhole(int fd, std::span<const uint8_t> data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;  // a write that takes nothing sets no errno
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

mode_t newFileMode(mode_t requested) {
  // umask can only be read by setting it, so it is put straight back. 0666 under a mask of 022
  // gives 0644.
  mode_t mask = umask(0);
  umask(mask);
  return requested & ~mask;
}

namespace {

constexpr std::string_view kTempSuffix = ".saving";
constexpr size_t kRandomLength = 6;
constexpr std::string_view kRandomAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string tempPrefix(std::string_view name) {
  // For "a.txt" the whole name becomes ".a.txt." + six random characters + ".saving".
  return "." + std::string(name) + ".";
}

// Removes the temporary file, keeping errno for the caller.
void removeTemp(int dir, const std::string& tempName) {
  int err = errno;
  unlinkat(dir, tempName.c_str(), 0);
  errno = err;
}

// A temporary file for name in dir holding data, synced and given mode, its
// name in tempName; on false none is left.
bool writeTemp(int dir, const char* name, std::span<const uint8_t> data, mode_t mode,
               std::string& tempName) {
  Fd out = createReplaceTemp(dir, name, tempName);
  if (!out.ok()) return false;
  // The sync must come before the caller's rename, or a crash could leave the name on incomplete
  // data. The close is checked too, since a write error may surface only there.
  if (fchmod(out.get(), mode) == 0 && writeWhole(out.get(), data) && fsync(out.get()) == 0 &&
      out.close())
    return true;
  removeTemp(dir, tempName);
  return false;
}

}  // namespace

Fd createReplaceTemp(int dir, std::string_view name, std::string& tempName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    uint8_t random[kRandomLength];
    if (getentropy(random, sizeof random) != 0) return Fd();  // also in a browser
    tempName = tempPrefix(name);
    for (uint8_t r : random) tempName += kRandomAlphabet[r % kRandomAlphabet.size()];
    tempName += kTempSuffix;
    Fd fd(
        ::openat(dir, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
    // Only a name collision is worth another try; other errors go back at once, with errno set.
    if (fd.ok() || errno != EEXIST) return fd;
  }
  return Fd();
}

Replaced replaceFile(int dir, const char* name, std::span<const uint8_t> data, mode_t mode) {
  std::string tempName;
  if (!writeTemp(dir, name, data, mode, tempName)) return Replaced::No;
  if (renameat(dir, tempName.c_str(), dir, name) != 0) {
    removeTemp(dir, tempName);
    return Replaced::No;
  }
  // The rename is durable once the folder is synced.
  return fsync(dir) == 0 ? Replaced::Yes : Replaced::Unsynced;
}

bool renameNoReplace(int dir, const char* from, const char* to) {
#ifdef RENAME_NOREPLACE  // not in a browser's file system, where one program runs alone
  if (renameat2(dir, from, dir, to, RENAME_NOREPLACE) == 0) return true;
  // These two mean the flag is not supported here, so the lookup below stands in. Other errors,
  // EEXIST among them, are final.
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  struct stat st;
  if (fstatat(dir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
    errno = EEXIST;
    return false;
  }
  return renameat(dir, from, dir, to) == 0;
}

bool createFile(int dir, const char* name, std::span<const uint8_t> data, mode_t mode) {
  // Where the file system has files with no name, it has none until it is
  // whole: a kill at any moment leaves nothing.
  if (Fd unnamed = openUnnamedFile(dir, 0600); unnamed.ok())
    return fchmod(unnamed.get(), mode) == 0 && writeWhole(unnamed.get(), data) &&
           fsync(unnamed.get()) == 0 && nameUnnamedFile(unnamed.get(), dir, name);
  // Reached only when no unnamed file could be opened; a failure after that opening is returned,
  // not retried here.
  std::string tempName;
  if (!writeTemp(dir, name, data, mode, tempName)) return false;
  if (renameNoReplace(dir, tempName.c_str(), name)) return true;
  removeTemp(dir, tempName);
  return false;
}

bool isReplaceTemp(std::string_view entry, std::string_view name) {
  const std::string prefix = tempPrefix(name);
  // The exact length is checked first, so prefix and suffix cannot overlap and substr stays in
  // range. For "a.txt" it is 7 + 6 + 7 = 20.
  if (entry.size() != prefix.size() + kRandomLength + kTempSuffix.size() ||
      !entry.starts_with(prefix) || !entry.ends_with(kTempSuffix))
    return false;
  std::string_view random = entry.substr(prefix.size(), kRandomLength);
  return random.find_first_not_of(kRandomAlphabet) == std::string_view::npos;
}

std::vector<std::string> entryNames(int dir) {
  std::vector<std::string> names;
  // closedir closes the descriptor it was given, so a duplicate keeps the caller's dir open.
  // AT_FDCWD is no real descriptor and cannot be duplicated.
  int listed = dir == AT_FDCWD ? ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : ::dup(dir);
  if (listed < 0) return names;
  DIR* d = fdopendir(listed);
  if (!d) {
    ::close(listed);
    return names;
  }
  rewinddir(d);  // the duplicate shares its position with dir
  while (dirent* e = readdir(d))
    if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
      names.emplace_back(e->d_name);
  closedir(d);
  return names;
}

// The names are collected before the first removal, so unlinking does not disturb the listing.
void removeReplaceTemps(int dir, std::string_view name) {
  for (const std::string& entry : entryNames(dir))
    if (isReplaceTemp(entry, name)) unlinkat(dir, entry.c_str(), 0);
}
