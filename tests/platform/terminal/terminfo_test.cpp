/*
 * Checks the colour count and capabilities that readTerminfo() reports for several values of TERM,
 * using the terminfo entries installed on the machine.
 */
#include "platform/terminal/terminfo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// TERM for one test, put back after it.
class TermVariable {
 public:
  explicit TermVariable(const char* value) {
    // Copied before setenv(), which may invalidate the pointer getenv() returned. Left empty when
    // TERM was unset, so the destructor removes it again.
    if (const char* old = std::getenv("TERM")) saved_ = old;
    setenv("TERM", value, 1);
  }
  ~TermVariable() {
    if (saved_)
      setenv("TERM", saved_->c_str(), 1);
    else
      unsetenv("TERM");
  }

 private:
  std::optional<std::string> saved_;
};

TEST(Terminfo, EachCapabilityCountsOnlyWhereTheEntryHasItInTheFormWeSend) {
  const struct {
    const char* term;
    int colours;
    TerminalCapabilities caps;
  } cases[] = {
      {"xterm-256color", 256, {.bce = true, .ech = true, .el = true, .rep = true}},
      {"linux", 8, {.bce = true, .ech = true, .el = true}},
      {"screen-256color", 256, {.el = true}},
      {"dumb", -1, {}},
      {"no-such-terminal-anywhere", -1, {}},
  };
  int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    // Must live until readTerminfo() has returned, since its destructor puts the old TERM back.
    TermVariable term(c.term);
    TerminfoEntry entry = readTerminfo(fd);
    EXPECT_EQ(entry.colours, c.colours);
    EXPECT_EQ(entry.capabilities, c.caps);
  }
  close(fd);
}

}  // namespace
