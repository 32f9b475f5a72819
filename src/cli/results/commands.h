#pragma once
// The tool's commands. Each takes its own argv (argv[0] is the command's
// name) and returns the exit code.

#include <string>

struct ToolContext {
  std::string resultsPath;  // --file, or kvtfio.dat in the current directory
};

int runCheck(const ToolContext& tool, int argc, char** argv);
int runList(const ToolContext& tool, int argc, char** argv);
int runExport(const ToolContext& tool, int argc, char** argv);
int runErase(const ToolContext& tool, int argc, char** argv);
int runRepair(const ToolContext& tool, int argc, char** argv);
int runReport(const ToolContext& tool, int argc, char** argv);
int runMerge(const ToolContext& tool, int argc, char** argv);

// The whole tool: global options, then one command.
int runResultsTool(int argc, char** argv);
