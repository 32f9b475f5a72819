#include "store/tmpfs_mount.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace {
// Once per process: a private copy of the mount table, so a mount left by a
// crashed test dies with the process and no other process sees any.
void enterPrivateMountNamespace() {
  static const bool done = [] {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  (void)done;
}
}  // namespace

TmpfsMount::TmpfsMount(const std::filesystem::path& folder, const std::string& options)
    : folder_(folder) {
  std::filesystem::create_directories(folder_);
  enterPrivateMountNamespace();
  if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0)
    mounted_ = true;
  else
    error_ = "mount -t tmpfs -o " + options + " failed: " + std::strerror(errno);
}

TmpfsMount::~TmpfsMount() {
  if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

bool TmpfsMount::remountReadOnly() {
  return mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
