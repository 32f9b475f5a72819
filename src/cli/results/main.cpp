// vectorium-results: the results file from the command line.

#include <clocale>

#include "cli/results/commands.h"

int main(int argc, char** argv) {
  // The system's own words for file errors; numbers stay as C writes them.
  std::setlocale(LC_MESSAGES, "");
  return runResultsTool(argc, argv);
}
