#pragma once
// Bytes on their way to a printer device or a print command through a
// non-blocking descriptor: a printer that does not take them never blocks the
// program, it only shows busy.

#include <cstddef>
#include <cstdint>
#include <vector>

class PrinterOutput {
 public:
  enum class Result { Done, Blocked, Failed };

  // A printer or command that takes nothing for this long at the end of a
  // job has hung.
  static constexpr unsigned kCloseStallMs = 5000;

  // Bytes held before the printer counts as busy.
  static constexpr size_t kLimit = 4096;

  void add(uint8_t byte) { pending_.push_back(byte); }
  bool empty() const { return pending_.empty(); }
  bool full() const { return pending_.size() >= kLimit; }
  void clear() { pending_.clear(); }

  // Writes what fd takes now. A closed pipe is Failed, and no SIGPIPE is left.
  Result flush(int fd);
  // Writes everything, pausing while fd takes nothing; Failed after an error
  // or after stallMs without progress.
  Result drain(int fd, unsigned stallMs);
  // Why the last Failed came: errno of the write, EAGAIN for a stall.
  int error() const { return error_; }

 private:
  std::vector<uint8_t> pending_;
  int error_ = 0;
};
