#pragma once
// Runs vectorium-results as a user would, and what it said.

#include <sys/types.h>

#include <filesystem>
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
