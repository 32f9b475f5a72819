// --help of the program and of both companion commands: Russian, the
// program's own language, unless the locale's language is English; the
// first locale variable set wins, as POSIX orders them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_command.h"

namespace {

// The environment variables that set a locale, and whether help must then be in English.
struct LocaleCase {
  const char* name;
  std::vector<std::string> env;
  bool english;
};

// Covers the default, which is Russian even for the C locale or none, and the precedence:
// LC_MESSAGES overrides LANG, and LC_ALL overrides it too.
const LocaleCase kLocales[] = {
    {"RussianLang", {"LANG=ru_RU.UTF-8"}, false},
    {"CLang", {"LANG=C.UTF-8"}, false},
    {"NoLocale", {}, false},
    {"EnglishLang", {"LANG=en_US.UTF-8"}, true},
    {"EnglishMessagesOverRussianLang", {"LANG=ru_RU.UTF-8", "LC_MESSAGES=en_GB.UTF-8"}, true},
    {"RussianAllOverEnglishLang", {"LANG=en_US.UTF-8", "LC_ALL=ru_RU.UTF-8"}, false},
};

struct Command {
  const char* program;
  std::vector<std::string> args;
  const char* russianStart;
  const char* englishStart;
};

// The results tool is listed twice because its report subcommand has a usage line of its own.
const Command kCommands[] = {
    {VECTORIUM_PROGRAM, {"--help"}, "Использование: vectorium [", "Usage: vectorium ["},
    {RESULTS_TOOL, {"--help"}, "Использование: vectorium-results", "Usage: vectorium-results"},
    {RESULTS_TOOL,
     {"report", "--help"},
     "Использование: vectorium-results [--file ФАЙЛ] report",
     "Usage: vectorium-results [--file FILE] report"},
    {PRN2PDF_TOOL, {"--help"}, "Использование: vectorium-prn2pdf", "Usage: vectorium-prn2pdf"},
};

class HelpLanguage : public ::testing::TestWithParam<LocaleCase> {};

// Each locale is a test of its own and runs every command; the checks are EXPECTs, so one
// command's failure does not hide the next one's.
TEST_P(HelpLanguage, IsRussianUnlessTheLocalesLanguageIsEnglish) {
  for (const Command& c : kCommands) {
    std::vector<std::string> argv{c.program};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Adds the first argument to the trace, which tells the results tool's two entries apart.
    SCOPED_TRACE(argv.back() == "--help" ? argv[0] + " " + c.args[0] : argv[0]);
    // A copy, since the test parameter is const and PATH has to be added.
    std::vector<std::string> env = GetParam().env;
    env.push_back("PATH=/usr/bin:/bin");
    CommandResult r = runCommand(argv, env, true);
    EXPECT_EQ(r.status, 0) << r.err;
    // The usage line must be the very start of standard output, so anything printed before it
    // fails the test.
    const std::string want = GetParam().english ? c.englishStart : c.russianStart;
    EXPECT_TRUE(r.out.starts_with(want)) << r.out.substr(0, 120);
    // The same parts in both: the options and the exit status.
    const char* options = GetParam().english ? "Options:" : "Параметры:";
    const char* exits = GetParam().english ? "Exit status:" : "Код выхода:";
    // Commands given --help alone must also list options and exit statuses; report --help has two
    // arguments and is held to its usage line only.
    if (c.args.size() == 1) {
      EXPECT_NE(r.out.find(options), std::string::npos) << r.out;
      EXPECT_NE(r.out.find(exits), std::string::npos) << r.out;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, HelpLanguage, ::testing::ValuesIn(kLocales),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
