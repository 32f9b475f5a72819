#include "cli/results/command_options.h"

#include <string>
#include <vector>

#include "cli/results/tool_messages.h"

namespace {

constexpr int kHelpOption = 'h';

// The short forms of the long options: ":" first, so a missing value is told
// apart from an unknown option.
std::string shortOptions(const std::vector<option>& all) {
  std::string text = ":";
  for (const option& o : all) {
    if (o.name && o.flag == nullptr && o.val > 0 && o.val < 128) {
      text += static_cast<char>(o.val);
      if (o.has_arg == required_argument) text += ':';
    }
  }
  return text;
}

}  // namespace

int parseCommandOptions(std::string_view command, int argc, char** argv, const option* longOptions,
                        const std::function<void(int, const char*)>& take, bool& help) {
  std::vector<option> all;
  for (const option* o = longOptions; o && o->name; ++o) all.push_back(*o);
  all.push_back({"help", no_argument, nullptr, kHelpOption});
  all.push_back({nullptr, 0, nullptr, 0});
  const std::string shorts = shortOptions(all);

  help = false;
  optind = 0;  // start afresh: glibc then also forgets where it was inside a cluster
  opterr = 0;
  int code;
  // Options may follow operands ("repair OUT --force"); "--" ends them.
  while ((code = getopt_long(argc, argv, shorts.c_str(), all.data(), nullptr)) != -1) {
    const std::string given = argv[optind - 1];
    if (code == '?') {
      if (given == "--file" || given.rfind("--file=", 0) == 0)
        return usageError(command,
                          "ключ --file ставится перед командой: " + std::string(kToolName) +
                              " --file ФАЙЛ " + std::string(command) + " ...");
      if (optopt && given.rfind("--", 0) != 0)
        return usageError(command, std::string("неизвестный ключ -") + static_cast<char>(optopt));
      return usageError(command, "неизвестный ключ " + given);
    }
    if (code == ':') {
      std::string name = optopt ? std::string("-") + static_cast<char>(optopt) : given;
      for (const option& o : all)
        if (o.name && o.val == optopt && optopt) name += " (--" + std::string(o.name) + ")";
      return usageError(command, "ключу " + name + " нужно значение");
    }
    if (code == kHelpOption) {
      help = true;
      continue;
    }
    take(code, optarg);
  }
  return kExitOk;
}
