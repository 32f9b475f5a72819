/*
 * Appends the bytes of each print job to a file. The first byte of a job opens the file, bytes
 * gather in a buffer that is written out at 64 KiB, and closing the job writes the rest, syncs and
 * closes. An open descriptor marks a job in progress, so status() asks the file system only
 * between jobs.
 */
#include "platform/printer_file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/posix_file.h"

namespace {
constexpr size_t kBufferBytes = 64 * 1024;

// Appending would work: the file opens for writing, or it is missing and its
// folder takes new files. Nothing is created by asking.
bool canAppend(const std::string& path) {
  // O_NONBLOCK keeps the probe from hanging, for example on a FIFO that nobody reads.
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  if (errno != ENOENT) return false;
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  return access(dir.empty() ? "." : dir.c_str(), W_OK | X_OK) == 0;
}
}  // namespace

FileSink::~FileSink() {
  closeJob();
}

uint8_t FileSink::status() {
  if (fd_ >= 0 || canAppend(path_)) return kPrinterNotBusy | kPrinterSelected;
  return kPrinterOffLine;
}

bool FileSink::write(uint8_t byte) {
  if (fd_ < 0) {
    fd_ = open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return false;
  }
  buffer_.push_back(byte);
  return buffer_.size() < kBufferBytes || flush();
}

bool FileSink::flush() {
  bool written = writeWhole(fd_, buffer_);
  buffer_.clear();
  return written;
}

void FileSink::closeJob() {
  if (fd_ < 0) return;
  flush();
  fsync(fd_);
  close(fd_);
  fd_ = -1;
}

void FileSink::abandonJob() {
  // Only bytes still buffered are dropped; blocks already flushed stay in the file.
  buffer_.clear();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}
