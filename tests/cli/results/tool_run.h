#pragma once
// Runs vectorium-results as a user would, and what it said.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct ToolRun {
  int exitCode;  // -1 when it did not exit normally
  std::string out, err;
};

// The tool with args in folder, input on its stdin (closed after it).
ToolRun runTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                const std::string& input = "");

// The tool started in folder with no wait, its stdout to /dev/null and its
// stderr to errFd (or /dev/null): a process for a test to kill or to watch.
// Returns its pid.
pid_t startTool(const std::filesystem::path& folder, const std::vector<std::string>& args,
                int errFd = -1);

// A program's stdout, run with args; for the read-back scripts.
ToolRun runProgram(const std::string& program, const std::vector<std::string>& args);

// Waits for the tool started as pid; its raw wait status.
int reapTool(pid_t pid);

// The median time of runs of the tool with args, each after prepare() and
// each expected to succeed: the span that a stop at a random moment aims into.
std::chrono::nanoseconds medianRunTime(const std::filesystem::path& folder,
                                       const std::vector<std::string>& args, int runs,
                                       const std::function<void()>& prepare);

// The tool started with args, sent signal after delay and reaped; its raw
// wait status.
int stopToolAfter(const std::filesystem::path& folder, const std::vector<std::string>& args,
                  std::chrono::nanoseconds delay, int signal);

// The tool run with args in folder while the test holds the folder's lock:
// whether it queued for the lock rather than exiting, what it had said on
// stderr by then, and its raw wait status once the lock is let go;
// whileWaiting runs while it waits. Needs /proc/locks.
struct LockedRun {
  bool waited;
  std::string said;
  int status;
};
LockedRun runBehindFolderLock(const std::filesystem::path& folder,
                              const std::vector<std::string>& args,
                              const std::function<void()>& whileWaiting);
