// vectorium-results: the results file from the command line.

#include "cli/results/commands.h"

int main(int argc, char** argv) {
  return runResultsTool(argc, argv);
}
