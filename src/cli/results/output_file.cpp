#include "cli/results/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "cli/results/held_signals.h"
#include "cli/results/tool_messages.h"
#include "platform/files/file_place.h"
#include "platform/files/posix_file.h"
#include "platform/files/unnamed_file.h"

namespace {

// The temporary file a signal must take away, as a plain array: the handler
// may call only what is async-signal-safe.
char pendingTemp[4096];
struct sigaction previousActions[3];
constexpr int kCleanSignals[3] = {SIGINT, SIGTERM, SIGHUP};

void removeTempAndDie(int signal) {
  if (pendingTemp[0]) ::unlink(pendingTemp);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

class TempGuard {
 public:
  TempGuard() {
    pendingTemp[0] = 0;
    struct sigaction action {};
    action.sa_handler = removeTempAndDie;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i) {
      sigaction(kCleanSignals[i], &action, &previousActions[i]);
      // A signal ignored by whoever started the tool (nohup, a background
      // job) stays ignored: it must not end the export.
      if (previousActions[i].sa_handler == SIG_IGN)
        sigaction(kCleanSignals[i], &previousActions[i], nullptr);
    }
  }
  ~TempGuard() {
    for (int i = 0; i < 3; ++i) sigaction(kCleanSignals[i], &previousActions[i], nullptr);
    if (pendingTemp[0]) ::unlink(pendingTemp);
    pendingTemp[0] = 0;
  }
  // Makes the temporary file from pattern, its name known to the handler
  // from the moment it exists.
  int create(std::string& pattern) {
    int fd, error;
    {
      HeldSignals held;
      fd = ::mkostemp(pattern.data(), O_CLOEXEC);
      error = errno;
      if (fd >= 0) std::snprintf(pendingTemp, sizeof pendingTemp, "%s", pattern.c_str());
    }
    errno = error;
    return fd;
  }
  // The temp file became the file: nothing to remove.
  void done() { pendingTemp[0] = 0; }
};

// Whether error says the folder's file system makes no files without a name,
// so a named temporary file stands in. A file with no name is preferred: a
// kill, even SIGKILL, at any moment leaves nothing of it behind.
bool noUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

bool writeOutputFile(
    const std::string& path, bool replace, std::span<const FileIdentity> inputs, mode_t mode,
    const std::function<bool(const std::string& tempPath, std::string& error)>& write,
    std::string& error) {
  if (auto refusal = outputRefusal(path, inputs, replace, mode)) {
    error = *refusal;
    return false;
  }
  const auto [folder, name] = placeOf(path);
  std::string temp = (std::filesystem::path(folder) / ("." + name + ".XXXXXX")).string();

  TempGuard guard;
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  Fd out = dir.ok() ? openUnnamedFile(dir.get(), 0600) : Fd();
  const bool unnamed = out.ok();
  if (!unnamed && (!dir.ok() || noUnnamedFiles(errno))) out = Fd(guard.create(temp));
  if (!out.ok()) {
    error = "не создать файл в " + folder + because(errno);
    return false;
  }
  const std::string written = unnamed ? unnamedFilePath(out.get()) : temp;
  if (::fchmod(out.get(), mode) != 0 || !write(written, error)) {
    if (error.empty()) error = "не записать " + path + because(errno);
    return false;
  }
  if (::fsync(out.get()) != 0) {
    error = "не записать " + path + because(errno);
    return false;
  }
  bool placed;
  if (unnamed && !replace) {
    placed = nameUnnamedFile(out.get(), dir.get(), name.c_str());
  } else {
    // Over a file already there only by a rename, from a name of its own
    // for the moment between.
    if (unnamed) {
      do {
        Fd taken(guard.create(temp = temp.substr(0, temp.size() - 6) + "XXXXXX"));
        if (!taken.ok()) {
          error = "не создать файл в " + folder + because(errno);
          return false;
        }
        ::unlink(temp.c_str());
      } while (!nameUnnamedFile(out.get(), AT_FDCWD, temp.c_str()) && errno == EEXIST);
    }
    placed = replace ? ::rename(temp.c_str(), path.c_str()) == 0
                     : renameNoReplace(AT_FDCWD, temp.c_str(), path.c_str());
  }
  if (!out.close() || !placed) {
    error = errno == EEXIST ? path + " уже есть; чтобы записать поверх, добавьте --force"
                            : "не записать " + path + because(errno);
    return false;
  }
  guard.done();
  if (!dir.ok() || ::fsync(dir.get()) != 0) warnUnsynced(folder);
  return true;
}

OutputSource outputSource(const std::string& inputPath) {
  struct stat input {};
  mode_t mode = newFileMode();
  if (::stat(inputPath.c_str(), &input) == 0) mode &= input.st_mode;
  return {{input.st_dev, input.st_ino}, mode};
}
