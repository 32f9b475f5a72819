#pragma once
// Fixture for tests of the program in its window: a private Xvfb, the built
// program started in it with --window and --capture in the test's own
// folder, keys sent with xdotool, the window read back through X. Each wait
// polls until what is expected shows or a deadline passes. Skips when Xvfb
// or xdotool is missing.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen/screen.h"
#include "text_screen_model.h"
#include "x_window.h"
#include "xvfb_server.h"

class WindowSession : public ::testing::Test {
 protected:
  using Result = ::testing::AssertionResult;

  // The X screen: room for a window of twice the PC's size.
  static constexpr int kScreenWidth = 1600, kScreenHeight = 1200;
  // The X screen of this test; a fixture may choose another before SetUp.
  int screenWidth_ = kScreenWidth, screenHeight_ = kScreenHeight;

  void SetUp() override;
  void TearDown() override;

  // Starts `program` with `args` and the environment of a desktop session on
  // the private display (plus `extraEnv`), standard input and output not a
  // terminal; waits for its window and gives it the focus.
  Result startProgram(const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv = {},
                      const std::string& program = VECTORIUM_PROGRAM);
  // The usual start: --window --capture captures/.
  Result startInWindow() { return startProgram({"--window", "--capture", captures_.string()}); }

  // Whether a window manager (openbox) is installed to start.
  static bool windowManagerInstalled();
  // Starts it on the display, for what only one can do, such as full
  // screen, and waits until it frames new windows.
  ::testing::AssertionResult startWindowManager();

  // Keys by their X names ("Right", "Return", "Escape", "space").
  void sendKeys(const std::vector<std::string>& keys);
  // Text typed as it is, whatever the keyboard layout has: a character the
  // layout lacks is put on a free key first.
  void typeText(const std::string& utf8);

  // Until the newest capture shows `want` (free cells match anything).
  Result waitForCapture(const ModelScreen& want);
  // Until `problem` finds nothing wrong with a screenshot of the window.
  Result waitForWindow(const std::function<std::string(const Screenshot&)>& problem);
  // Until the program has ended; its exit status.
  Result waitForExit(int& status);

  // The newest capture as last read.
  std::optional<ModelScreen> lastCapture_;
  std::filesystem::path lastCapturePath_;

  std::filesystem::path folder_;
  std::filesystem::path captures_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<XWindow> x_;
  pid_t pid_ = -1;
  pid_t wmPid_ = -1;

 private:
  void xdotool(std::vector<std::string> args);
};

// A capture's cells as the PC's screen memory held them.
TextScreen asPcScreen(const ModelScreen& capture);
