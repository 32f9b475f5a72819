/*
 * Checks the settings that rawModeFrom derives from a cooked termios, and that the escape
 * sequences sent on leaving take back those sent on entering. The first two tests work on a
 * hand-built termios and the third on constant strings, so no real terminal is touched.
 */
#include "platform/terminal/raw_mode.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>

namespace {

// A cooked terminal as a login shell leaves it.
termios cookedTerminal() {
  termios t{};
  t.c_iflag = ICRNL | IXON | BRKINT | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  // Seven bits with parity, so that the change to CS8 without PARENB shows in the result.
  t.c_cflag = CS7 | PARENB | CREAD;
  t.c_lflag = ISIG | ICANON | ECHO | ECHOE | IEXTEN;
  t.c_cc[VINTR] = 3;
  t.c_cc[VQUIT] = 0x1C;
  t.c_cc[VSUSP] = 0x1A;
  return t;
}

TEST(RawMode, EveryByteComesInUnchangedAndUnechoed) {
  termios raw = rawModeFrom(cookedTerminal());
  EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | IEXTEN));
  EXPECT_FALSE(raw.c_iflag & (ICRNL | IXON | BRKINT));  // Enter stays CR, Ctrl+S a key
  EXPECT_FALSE(raw.c_oflag & OPOST);
  EXPECT_EQ(raw.c_cflag & (CSIZE | PARENB), static_cast<tcflag_t>(CS8));
  EXPECT_TRUE(raw.c_cflag & CREAD);
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
}

TEST(RawMode, CtrlCIsAKeyWhileCtrlZStillStops) {
  termios raw = rawModeFrom(cookedTerminal());
  EXPECT_TRUE(raw.c_lflag & ISIG);
  // ISIG has to stay on for Ctrl+Z to stop the program, so Ctrl+C becomes a plain key by having
  // its signal character disabled.
  EXPECT_EQ(raw.c_cc[VINTR], _POSIX_VDISABLE);
  EXPECT_EQ(raw.c_cc[VQUIT], _POSIX_VDISABLE);
  EXPECT_EQ(raw.c_cc[VSUSP], 0x1A);
}

TEST(RawMode, LeavingUndoesEveryPrivateModeEntered) {
  std::string enter = kEnterModes;
  std::string leave = std::string(kLeaveModesHead) + kLeaveCursorShape + kLeaveModesTail;
  std::regex mode("\x1b\\[\\?(\\d+)([hl])");
  int modes = 0;
  for (std::sregex_iterator m(enter.begin(), enter.end(), mode), end; m != end; ++m, ++modes) {
    // The same mode number with the other final letter: entering with ESC[?25l calls for ESC[?25h
    // somewhere in the leave string.
    std::string undo = "\x1b[?" + (*m)[1].str() + ((*m)[2] == "h" ? "l" : "h");
    EXPECT_NE(leave.find(undo), std::string::npos) << (*m)[1];
  }
  // Without a match the loop would check nothing and still pass.
  EXPECT_GT(modes, 0);
  EXPECT_NE(leave.find("\x1b[0m"), std::string::npos);
  // Back to the primary screen last, so nothing of the above lands on it.
  EXPECT_EQ(leave.substr(leave.size() - 8), "\x1b[?1049l");
}

}  // namespace
