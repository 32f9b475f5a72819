// What the program says when it cannot start on the terminal it was given:
// the cause and the fix, in Russian and then in English, and exit status 1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_command.h"

namespace {

struct StartCase {
  const char* name;
  std::vector<std::string> env;
  std::vector<std::string> says;  // each somewhere in what is printed, in order
};

const StartCase kStartCases[] = {
    {"LocaleNotInstalled",
     {"LANG=xx_YY.UTF-8"},
     {"локаль xx_YY.UTF-8 из LANG не установлена", "LANG=C.UTF-8 vectorium",
      "sudo localedef -i xx_YY -f UTF-8 xx_YY.UTF-8", "The locale xx_YY.UTF-8 named by LANG",
      "LANG=C.UTF-8 vectorium", "sudo localedef -i xx_YY -f UTF-8 xx_YY.UTF-8"}},
    {"LocaleNotInstalledInLcAll",
     {"LANG=C.UTF-8", "LC_ALL=xx_YY.UTF-8"},
     {"из LC_ALL не установлена", "LC_ALL=C.UTF-8 vectorium", "named by LC_ALL",
      "LC_ALL=C.UTF-8 vectorium"}},
    {"NotUtf8",
     {"LANG=C"},
     {"кодировка локали (LANG=C) — ANSI_X3.4-1968", "LANG=C.UTF-8 vectorium",
      "character set (LANG=C) is ANSI_X3.4-1968", "LANG=C.UTF-8 vectorium"}},
    {"NoTerminal",
     {"LANG=C.UTF-8"},
     {"программе нужен терминал, а /dev/tty не открывается", "в окне терминала",
      "This program needs a terminal", "in a terminal window"}},
};

// gtest finds this by its name and argument type when it prints a parameter, so a failure shows
// the case's name and not the bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class StartMessage : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartMessage, NamesTheCauseAndTheFixInRussianThenEnglish) {
  const StartCase& c = GetParam();
  // runCommand hands over exactly these variables, so a LANG or LC_ALL of the machine running the
  // test cannot change the outcome.
  std::vector<std::string> env = c.env;
  env.push_back("PATH=/usr/bin:/bin");
  env.push_back("TERM=xterm-256color");
  // Without a controlling terminal /dev/tty cannot be opened, which NoTerminal depends on. The
  // locale cases run the same way, so they pass only if the locale's message is printed even with
  // no terminal there.
  CommandResult r = runCommand({VECTORIUM_PROGRAM}, env, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  size_t at = 0;
  for (const std::string& text : c.says) {
    // Searching on from the end of the last match enforces the order and keeps one match from
    // counting twice: in NotUtf8 the second "LANG=C.UTF-8 vectorium" must come after the English
    // sentence.
    size_t found = r.err.find(text, at);
    ASSERT_NE(found, std::string::npos) << "\"" << text << "\" after " << at << " in:\n" << r.err;
    at = found + text.size();
  }
}

INSTANTIATE_TEST_SUITE_P(Causes, StartMessage, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// These runs have neither a terminal nor TERM, so the option has to be judged without them: a
// wrong value must give status 2, not the 1 of the startup failures above. The help text is looked
// for in out, so printing it as an error would fail.
TEST(LayoutOption, TakesReportOrDotMatrixAndSaysWhatElseIsWrong) {
  const std::vector<std::string> env = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
  for (const char* wrong : {"pretty", ""}) {
    CommandResult r = runCommand({VECTORIUM_PROGRAM, "--layout", wrong}, env, true);
    EXPECT_EQ(r.status, 2) << wrong;
    EXPECT_NE(r.err.find("--layout: нужно report или dot-matrix"), std::string::npos) << r.err;
  }
  CommandResult help = runCommand({VECTORIUM_PROGRAM, "--help"}, env, true);
  EXPECT_NE(help.out.find("--layout ВИД"), std::string::npos) << help.out;
}

}  // namespace
