#pragma once
// A program run to its end and looked at there: stopped by ptrace as it
// exits, while its memory and its mapped files are still its own, so a test
// or a benchmark sees everything it loaded without a hook in the program.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Runs program with args (argv[0] is program) in folder (empty: here), its
// stdout and stderr to /dev/null; atExit(pid) runs while it is stopped at
// its exit. Its raw wait status, or -1 when it could not be run.
int runToItsExit(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& folder, const std::function<void(pid_t)>& atExit);

// The most memory the process has held (VmHWM), in KiB; 0 when unknown.
long peakKbOf(pid_t pid);

// The files it has mapped (/proc/PID/maps), each once.
std::vector<std::string> mappedFilesOf(pid_t pid);
