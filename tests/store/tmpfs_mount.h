#pragma once
// A small tmpfs mounted for one test, to give the writer a full disk or a
// read-only folder. Needs root with CAP_SYS_ADMIN; the mount is made in a
// mount namespace of this process where it can, so none outlives it.

#include <filesystem>
#include <string>

class TmpfsMount {
 public:
  // Creates folder and mounts a tmpfs with options (as for mount -o) on it.
  TmpfsMount(const std::filesystem::path& folder, const std::string& options);
  ~TmpfsMount();
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  bool mounted() const { return mounted_; }
  // Why the mount failed, for a skip message.
  const std::string& error() const { return error_; }
  // Makes the mounted folder read-only; false when the kernel refused.
  bool remountReadOnly();

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string error_;
};
