// The cell size asked of a terminal, answered by the model terminal over a
// socket as a terminal would over its tty: the images are then sized to fit
// the cells, and a terminal that never answers gets the default size.

#include "platform/terminal/cell_size_query.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "platform/graphics/graphics.h"
#include "platform/terminal/graphics_renderer.h"
#include "support/graphics_mode_test.h"
#include "terminal_model.h"

namespace {

// The model at the far end of a socket: what the program writes is fed to
// it, its answers written back, after `typed` (keys pressed meanwhile).
class AnsweringTerminal {
 public:
  // The answers are set before the thread starts, and from then on only the thread touches the
  // model, so no lock is needed. The thread copies typed because the parameter is gone once the
  // constructor returns.
  AnsweringTerminal(const TerminalModel::Answers& answers, std::string typed) {
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_), 0);
    model_.setAnswers(answers);
    thread_ = std::thread([this, typed] {
      bool typedSent = false;
      char buf[256];
      ssize_t n;
      while ((n = read(fds_[1], buf, sizeof buf)) > 0) {
        model_.feed(std::string_view(buf, static_cast<size_t>(n)));
        // The typed keys go out once, ahead of the first reply, so the program finds them in front
        // of the answers it is waiting for.
        std::string out = typedSent ? "" : typed;
        typedSent = true;
        out += model_.takeReplies();
        if (!out.empty()) {
          EXPECT_EQ(write(fds_[1], out.data(), out.size()), ssize_t(out.size()));
        }
      }
    });
  }
  // Order matters: shutdown makes the thread's blocked read return 0, which ends its loop, and
  // only after the join are the descriptors closed. Closing them earlier could leave the thread
  // reading a descriptor number already reused elsewhere.
  ~AnsweringTerminal() {
    shutdown(fds_[0], SHUT_RDWR);
    thread_.join();
    close(fds_[0]);
    close(fds_[1]);
  }
  int fd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
  TerminalModel model_;
  std::thread thread_;
};

// Skips the five characters of the marker and takes digits and semicolons up to the first other
// character, so a header "1;1;1040;780# yields 1040;780.
std::string sixelSize(const std::string& sixel) {
  size_t at = sixel.find("\"1;1;");
  if (at == std::string::npos) return "no raster attributes";
  return sixel.substr(at + 5, sixel.find_first_not_of("0123456789;", at + 5) - at - 5);
}

class CellSizeQuery : public GraphicsModeTest {};

// The picture keeps a 4:3 shape limited by height: 39 free rows of 20 pixels make 780, and 780 * 4
// / 3 is 1040. When only the window size is known, the cell is 960 / 120 by 640 / 40, or 8 by 16.
// Absurd offers a zero width and a window that would give cells 1000 by 1, and neither is
// accepted. A cell of 0 by 0 means unknown, and the renderer then draws as it does for 10 by 20.
TEST_F(CellSizeQuery, TheSixelFitsTheCellsTheTerminalSays) {
  using Pixels = std::pair<int, int>;
  struct Case {
    const char* name;
    TerminalModel::Answers answers;
    CellPixels cell;
    const char* sixel;  // width;height in a 120x40 window, the bottom row free
  };
  const Case cases[] = {
      {"CellSize", {Pixels{10, 20}, std::nullopt, true}, {10, 20}, "1040;780"},
      {"WindowSizeOnly", {std::nullopt, Pixels{960, 640}, true}, {8, 16}, "832;624"},
      {"CellSizeBeforeWindowSize", {Pixels{9, 18}, Pixels{960, 640}, true}, {9, 18}, "936;702"},
      {"NeitherButAttributes", {std::nullopt, std::nullopt, true}, {0, 0}, "1040;780"},
      {"Nothing", {std::nullopt, std::nullopt, false}, {0, 0}, "1040;780"},
      {"Absurd", {Pixels{0, 20}, Pixels{120000, 40}, true}, {0, 0}, "1040;780"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnsweringTerminal terminal(c.answers, "");
    std::string other;
    CellPixels cell = askTerminal(terminal.fd(), {}, 120, 40, 200, other).cell;
    EXPECT_EQ(cell.width, c.cell.width);
    EXPECT_EQ(cell.height, c.cell.height);
    EXPECT_EQ(other, "");
    std::string sixel = renderGraphics(framebuffer(), TerminalGraphics::Sixel,
                                       {120, 39, cell.width, cell.height}, ColourDepth::TrueColour);
    EXPECT_EQ(sixelSize(sixel), c.sixel);
  }
}

// The last key is a lone Esc directly before the answer's own Esc. It must be kept as a key and
// not swallowed with the answer.
TEST_F(CellSizeQuery, KeysTypedMeanwhileAreKeptInOrder) {
  AnsweringTerminal terminal({std::pair{10, 20}, std::nullopt, true}, "a\x1b[Bz\x1b");
  std::string other;
  CellPixels cell = askTerminal(terminal.fd(), {}, 80, 25, 200, other).cell;
  EXPECT_EQ(cell.width, 10);
  EXPECT_EQ(other, "a\x1b[Bz\x1b");
}

// Kitty wins when both kinds are offered. In Silent the model could do sixel but sends no
// attributes, so the choice falls back to symbols. The typed Esc _ z begins like a kitty answer
// and still has to come back whole.
TEST(ImageKinds, TheTerminalsAnswersChooseTheImagesAndKeysTypedMeanwhileAreKept) {
  struct Case {
    const char* name;
    TerminalModel::Answers answers;
    TerminalGraphics mode;
  };
  const Case cases[] = {
      {"Kitty", {std::nullopt, std::nullopt, true, false, true}, TerminalGraphics::Kitty},
      {"KittyBeforeSixel", {std::nullopt, std::nullopt, true, true, true}, TerminalGraphics::Kitty},
      {"Sixel", {std::nullopt, std::nullopt, true, true, false}, TerminalGraphics::Sixel},
      {"Neither", {std::nullopt, std::nullopt, true, false, false}, TerminalGraphics::Symbols},
      {"Silent", {std::nullopt, std::nullopt, false, true, false}, TerminalGraphics::Symbols},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnsweringTerminal terminal(c.answers, "a\x1b[B\x1b_z");
    std::string other;
    TerminalAnswers answers =
        askTerminal(terminal.fd(), {.cellSize = false, .imageKinds = true}, 80, 25, 200, other);
    // Names are compared so that a failure prints readable text.
    EXPECT_EQ(terminalGraphicsName(graphicsAnswered(answers.kitty, answers.sixel)),
              terminalGraphicsName(c.mode));
    EXPECT_EQ(other, "a\x1b[B\x1b_z");
  }
}

// feed() returns true only once the attributes answer, the one ending in c, is complete. The kitty
// answer counts only with i=31, so the string with i=7 is left in rest().
TEST(CellSizeAnswers, AKittyAnswerSplitAcrossReadsIsTakenAndOtherStringsKept) {
  CellSizeAnswers answers;
  EXPECT_FALSE(answers.feed("\x1b_Gi=3"));
  EXPECT_FALSE(answers.feed("1;OK\x1b"));
  EXPECT_FALSE(answers.feed("\\\x1b_Gi=7;OK\x1b\\"));
  // 64 contains the digit 4, but sixel needs 4 as a parameter of its own, as in 62;4;22 below.
  EXPECT_TRUE(answers.feed("\x1b[?64;22c"));
  EXPECT_TRUE(answers.kitty());
  EXPECT_FALSE(answers.sixel());
  EXPECT_EQ(answers.rest(), "\x1b_Gi=7;OK\x1b\\");

  CellSizeAnswers refused;
  // An answer with the right id but no OK means the terminal knows the question and refuses, so
  // kitty stays false.
  EXPECT_TRUE(refused.feed("\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;4;22c"));
  EXPECT_FALSE(refused.kitty());
  EXPECT_TRUE(refused.sixel());
}

TEST(CellSizeAnswers, AnswersSplitAcrossReadsAreJoined) {
  CellSizeAnswers answers;
  // The first cut falls inside the number 16 and the second between Esc and its bracket. Height
  // comes before width in this answer: 16, then 8.
  EXPECT_FALSE(answers.feed("\x1b[6;1"));
  EXPECT_FALSE(answers.feed("6;8t\x1b"));
  EXPECT_TRUE(answers.feed("[?1;2c"));
  EXPECT_EQ(answers.result(80, 25).width, 8);
  EXPECT_EQ(answers.result(80, 25).height, 16);
  EXPECT_EQ(answers.rest(), "");
}

TEST(CellSizeAnswers, AnEscBracketTypedJustBeforeDoesNotHideTheAnswer) {
  CellSizeAnswers answers;
  // An Esc inside an unfinished sequence starts a new one, so the stray Esc [ before each answer
  // is kept as typed input while the answers are taken out. The bytes d1 8f are one UTF-8 letter
  // and must stay together.
  EXPECT_TRUE(answers.feed("\x1b[\x1b[6;16;8t\x1b[\xd1\x8f\x1b[?1;2c"));
  EXPECT_EQ(answers.result(80, 25).width, 8);
  EXPECT_EQ(answers.result(80, 25).height, 16);
  EXPECT_EQ(answers.rest(), "\x1b[\x1b[\xd1\x8f");
}

}  // namespace
