#pragma once
// Runs a program to its end with exactly the environment given, and hands back
// its exit status and what it printed.

#include <string>
#include <vector>

struct CommandResult {
  int status = -1;  // exit status; -1 when it could not be started or was killed
  std::string out;
  std::string err;
};

// withoutTerminal: in a session of its own, with no controlling terminal.
CommandResult runCommand(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         bool withoutTerminal = false);
