#pragma once
// The results saver (tests/tools/results_saver.cpp) run as a child process.

#include <sys/types.h>

#include <filesystem>
#include <string>

// What the saver does with each result (see tests/tools/results_saver.cpp).
enum class SaverMode { Save, Recovery, KilledAfterSave, Hold };

class SaverProcess {
 public:
  // Starts saving count results named "name i" into folder; with recovery,
  // keeping each as the unsaved result in the recovery file.
  SaverProcess(const std::filesystem::path& folder, const std::string& name, int count,
               bool recovery = false)
      : SaverProcess(folder, name, count, recovery ? SaverMode::Recovery : SaverMode::Save) {}
  SaverProcess(const std::filesystem::path& folder, const std::string& name, int count,
               SaverMode mode);
  // Kills and reaps a saver still running, so no test leaves one behind.
  ~SaverProcess();
  SaverProcess(const SaverProcess&) = delete;
  SaverProcess& operator=(const SaverProcess&) = delete;

  // Blocks until the saver is about to make its first save.
  void waitReady();
  void kill();
  // The raw wait status; later calls return the same.
  int wait();

 private:
  pid_t pid_ = -1;
  int ready_ = -1;  // read end of the saver's stdout
  int status_ = -1;
};

// True when status is a normal exit with code.
bool exitedWith(int status, int code);
