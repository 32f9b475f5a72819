#pragma once
// Small wrappers over file descriptors for the results file.

#include <cstdint>
#include <vector>

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd();
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now, reporting a failure that close sees (a delayed write error).
  bool close();

 private:
  int fd_;
};

// The whole of an open regular file; false on a read error.
bool readWhole(int fd, std::vector<uint8_t>& out);
// All of data, retrying short writes; false on an error such as a full disk.
bool writeWhole(int fd, const std::vector<uint8_t>& data);
