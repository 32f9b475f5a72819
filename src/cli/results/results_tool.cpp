/*
 * Handles the options that stand before the command word, picks the command from a table and
 * passes it the rest of the line. The command's return value becomes the tool's.
 */
#include <getopt.h>

#include <cstring>
#include <string>

#include "cli/results/commands.h"
#include "cli/results/tool_messages.h"
#include "cli/results/usage_texts.h"
#include "model/results_file_format.h"

namespace {

struct ToolCommand {
  const char* name;
  int (*run)(const ToolContext&, int, char**);
};

constexpr ToolCommand kCommands[] = {
    {"check", runCheck},   {"list", runList},     {"export", runExport}, {"erase", runErase},
    {"repair", runRepair}, {"report", runReport}, {"merge", runMerge},
};

}  // namespace

int runResultsTool(int argc, char** argv) {
  // unreadableText compares the path with this exact default to tell that no file was named, so
  // the two must be built alike.
  ToolContext tool{std::string("./") + kResultsFileName};
  const option options[] = {{"file", required_argument, nullptr, 'f'},
                            {"help", no_argument, nullptr, 'h'},
                            {nullptr, 0, nullptr, 0}};
  optind = 0;  // from the start, even when called more than once in a process
  opterr = 0;
  int code;
  // The plus stops parsing at the command word and leaves later options to the command; the colon
  // makes a missing value come back as ':' and not '?'.
  while ((code = getopt_long(argc, argv, "+:f:h", options, nullptr)) != -1) {
    if (code == 'h') return printHelp(kToolHelp);
    if (code == 'f') tool.resultsPath = optarg;
    if (code == ':') return usageError("", "ключу --file нужно имя файла");
    if (code == '?') return usageError("", std::string("неизвестный ключ ") + argv[optind - 1]);
  }
  if (tool.resultsPath.empty()) return usageError("", "пустое имя файла в --file");
  if (optind >= argc)
    return usageError("", "нужна команда: check, list, export, report, merge, erase или repair");
  // The command's name becomes its argv[0]: for --file a.dat report out.pdf 3, optind is 3 and
  // runReport gets three arguments.
  for (const ToolCommand& command : kCommands)
    if (std::strcmp(argv[optind], command.name) == 0)
      return command.run(tool, argc - optind, argv + optind);
  return usageError("", std::string("неизвестная команда ") + argv[optind]);
}
