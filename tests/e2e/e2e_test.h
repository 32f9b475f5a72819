#pragma once
// Fixture for end-to-end tests: the built program in a private tmux server,
// in a folder of its own, with helpers that poll the pane until it shows what
// is expected or a deadline passes. Skips when there is no tmux.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colour_depths.h"
#include "terminal_cells.h"
#include "text_screen_model.h"
#include "tmux_server.h"

class E2eTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The program itself runs in the pane, writing its captures; the pane's
  // size and modes as `pane` has them.
  void startProgram(const DepthSetup& depth, PaneSetup pane = {});
  // The same, the program started only once everything it writes is also
  // appended to outputLog().
  void startProgramLogged(const DepthSetup& depth, PaneSetup pane = {});
  std::string outputLog() const;
  // The pane resized, as a window would be.
  void resizePane(int cols, int rows);
  // A shell runs in the pane, with the prompt kPrompt.
  void startShell(const DepthSetup& depth, PaneSetup pane = {});
  static constexpr const char* kPrompt = "e2e$ ";

  // Polls the pane until `problem` finds nothing wrong with it (returns
  // empty); past the deadline, a failure with what it last found.
  ::testing::AssertionResult waitUntil(
      const std::function<std::string(const TermScreen&)>& problem);
  // The text screen's cells in the pane: in its middle where it is larger.
  ::testing::AssertionResult waitForScreen(const ModelScreen& want);
  // Until the pane equals the program's own newest capture.
  ::testing::AssertionResult waitForOwnCapture();

  // Where the text screen stands in the pane: the columns and rows before it.
  int screenLeft() const;
  int screenTop() const;

  static std::string programPath();
  static std::string shellQuoted(const std::string& s);

  // The program started, the built one unless told; more for its command
  // line, and its environment as NAME=VALUE.
  std::string program_ = programPath();
  std::vector<std::string> programArgs_;
  std::vector<std::string> programEnv_;

  std::unique_ptr<TmuxServer> tmux;
  DepthSetup depth_{};
  std::filesystem::path folder_;
  std::filesystem::path captures_;
  TermScreen seen_;  // the pane as last read
  int paneCols_ = 80, paneRows_ = 25;

 private:
  void start(const DepthSetup& depth, const PaneSetup& pane);
};
