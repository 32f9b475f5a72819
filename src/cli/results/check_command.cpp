/*
 * Reads the results file, diagnoses its bytes and prints the verdict as one line on stdout, for a
 * damaged file as well; the exit code is success only when no fault was found.
 */
#include <cstdio>

#include "cli/results/command_options.h"
#include "cli/results/commands.h"
#include "cli/results/diagnosis_text.h"
#include "cli/results/results_input.h"
#include "cli/results/tool_messages.h"
#include "cli/results/usage_texts.h"

int runCheck(const ToolContext& tool, int argc, char** argv) {
  bool help;
  const option none[] = {{nullptr, 0, nullptr, 0}};
  // There are no options beyond --help, so the table holds just its terminator.
  if (int rc = parseCommandOptions(
          "check", argc, argv, none, [](int, const char*) {}, help))
    return rc;
  if (help) return printHelp(kCheckHelp);
  if (optind < argc) return usageError("check", std::string("лишнее: ") + argv[optind]);

  std::vector<uint8_t> bytes;
  if (!readResultsInput(tool.resultsPath, bytes)) return kExitFailed;
  const ResultsFileDiagnosis d = diagnoseResultsFile(bytes);
  std::printf("%s\n", diagnosisText(d).c_str());
  return d.fault == ResultsFileFault::None ? kExitOk : kExitFailed;
}
