#include "platform/printer/printer_file_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "platform/files/posix_file.h"
#include "platform/files/system_error_text.h"

namespace {
constexpr size_t kBufferBytes = 64 * 1024;

// Not ready only while the file's folder is missing (a disk not put in
// yet): a file that is there but cannot be written, or a folder that takes
// no new file, is said with its cause when a job comes. Nothing is created
// by asking.
bool folderThere(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    close(fd);
    return true;
  }
  if (errno != ENOENT) return true;
  std::filesystem::path dir = std::filesystem::path(path).parent_path();
  struct stat st {};
  return dir.empty() || stat(dir.c_str(), &st) == 0;
}
}  // namespace

FileSink::~FileSink() {
  closeJob();
}

PrinterSink* FileSink::device() {
  if (fd_ >= 0) return nullptr;  // within a job to the file
  if (deviceJob_) return device_.get();
  struct stat st {};
  if (stat(path_.c_str(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
    if (!device_) device_ = std::make_unique<DeviceSink>(path_);
  } else {
    device_.reset();
  }
  return device_.get();
}

uint8_t FileSink::status() {
  if (PrinterSink* d = device()) return d->status();
  if (fd_ >= 0 || folderThere(path_)) return kPrinterNotBusy | kPrinterSelected;
  return kPrinterOffLine;
}

bool FileSink::write(uint8_t byte) {
  if (PrinterSink* d = device()) {
    deviceJob_ = true;
    return d->write(byte);
  }
  if (fd_ < 0) {
    // Non-blocking too, for a FIFO made at the path this very moment.
    const int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    bool made = false;
    for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
      fd_ = open(path_.c_str(), flags);
      if (fd_ >= 0 || errno != ENOENT) break;
      fd_ = open(path_.c_str(), flags | O_CREAT | O_EXCL, newFileMode(0644));
      made = fd_ >= 0;
    }
    if (fd_ < 0) {
      reportPrintFailure(path_, systemErrorText(errno));
      return false;
    }
    // Appending would spoil it, and every later save of the results with it;
    // one not there yet is not made under its name, as it would be taken
    // for a damaged one.
    if (std::optional<std::string> cause = programFileCause(fd_)) {
      if (made) unlink(path_.c_str());
      close(std::exchange(fd_, -1));
      reportPrintFailure(path_, *cause);
      return false;
    }
    struct stat st {};
    jobStart_ = fstat(fd_, &st) == 0 ? st.st_size : 0;
  }
  buffer_.push_back(byte);
  if (buffer_.size() < kBufferBytes || flush()) return true;
  fail(errno);
  return false;
}

bool FileSink::flush() {
  errno = ENOSPC;  // a write that takes nothing sets no errno
  bool written = writeWhole(fd_, buffer_);
  buffer_.clear();
  return written;
}

void FileSink::fail(int err) {
  reportPrintFailure(path_, systemErrorText(err));
  abandonJob();
}

void FileSink::closeJob() {
  if (std::exchange(deviceJob_, false)) return device_->closeJob();
  if (fd_ < 0) return;
  if (!flush() || fsync(fd_) != 0) return fail(errno);
  int fd = std::exchange(fd_, -1);
  if (close(fd) != 0) return reportPrintFailure(path_, systemErrorText(errno));
  reportPrintedTo(path_);
}

void FileSink::abandonJob() {
  if (std::exchange(deviceJob_, false)) return device_->abandonJob();
  buffer_.clear();
  if (fd_ < 0) return;
  // What of the job went out is taken back: a later job must not follow half of one.
  if (ftruncate(fd_, jobStart_) == 0) fsync(fd_);
  close(fd_);
  fd_ = -1;
}
