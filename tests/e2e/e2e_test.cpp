/*
 * Runs the program or a shell in a tmux pane, with a fresh temporary folder for each test, and
 * checks what the pane shows. Both ways of starting end in start(), which records the colour depth
 * and pane size that later comparisons use. The waits all go through waitUntil(), which polls the
 * pane, parses it at the recorded size and leaves the last screen in seen_. A size changed other
 * than by resizePane() would make that parsing wrong.
 */
#include "e2e_test.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#ifndef VECTORIUM_PROGRAM
#define VECTORIUM_PROGRAM "vectorium"
#endif

namespace {

// Generous for a loaded machine; a passing wait ends at the first good poll.
constexpr auto kDeadline = std::chrono::seconds(10);
constexpr auto kPollEvery = std::chrono::milliseconds(50);

}  // namespace

std::string E2eTest::programPath() {
  return VECTORIUM_PROGRAM;
}

// Nothing is special to the shell inside single quotes but the quote itself, so each one closes
// the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string E2eTest::shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

void E2eTest::SetUp() {
  std::string tmuxPath = TmuxServer::program();
  // TearDown() runs after a skip too, with tmux and folder_ still empty, which is why it checks
  // the folder before removing it.
  if (tmuxPath.empty()) GTEST_SKIP() << "tmux is not installed";
  std::string pattern = (std::filesystem::temp_directory_path() / "vectorium-e2e-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  captures_ = folder_ / "capture";
  std::filesystem::create_directory(captures_);
  tmux = std::make_unique<TmuxServer>(tmuxPath, folder_.string());
}

void E2eTest::TearDown() {
  // This comes before the folder is removed, so that nothing in the pane is still writing there.
  tmux.reset();  // kills the server and whatever runs in it
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

void E2eTest::start(const DepthSetup& depth, const PaneSetup& pane) {
  depth_ = depth;
  paneCols_ = pane.cols;
  paneRows_ = pane.rows;
  std::string error;
  ASSERT_TRUE(tmux->start(pane, error)) << error;
}

void E2eTest::startProgram(const DepthSetup& depth, PaneSetup pane) {
  pane.terminal = depth.terminal;
  pane.colorterm = depth.colorterm;
  // A command set by the caller is kept as it is, so it gets neither --capture nor programEnv_ and
  // programArgs_.
  if (pane.command.empty()) {
    pane.command = "exec env";
    for (const std::string& var : programEnv_) pane.command += " " + shellQuoted(var);
    pane.command += " " + shellQuoted(program_) + " --capture " + shellQuoted(captures_.string());
    for (const std::string& arg : programArgs_) pane.command += " " + shellQuoted(arg);
  }
  start(depth, pane);
}

void E2eTest::startProgramLogged(const DepthSetup& depth, PaneSetup pane) {
  // The pane's shell waits for this file, which is made only once logging is on; otherwise the
  // program's first bytes could be missing from the log.
  const std::filesystem::path go = folder_ / "go";
  pane.command = "while [ ! -e " + shellQuoted(go.string()) + " ]; do sleep 0.05; done; exec " +
                 shellQuoted(program_);
  startProgram(depth, pane);
  tmux->logOutput(shellQuoted((folder_ / "output.log").string()));
  std::ofstream(go).put('\n');
}

std::string E2eTest::outputLog() const {
  std::ifstream in(folder_ / "output.log", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void E2eTest::resizePane(int cols, int rows) {
  tmux->resize(cols, rows);
  paneCols_ = cols;
  paneRows_ = rows;
}

void E2eTest::startShell(const DepthSetup& depth, PaneSetup pane) {
  pane.terminal = depth.terminal;
  pane.colorterm = depth.colorterm;
  pane.command = "exec env " + shellQuoted(std::string("PS1=") + kPrompt) + " /bin/sh";
  start(depth, pane);
}

::testing::AssertionResult E2eTest::waitUntil(
    const std::function<std::string(const TermScreen&)>& problem) {
  auto deadline = std::chrono::steady_clock::now() + kDeadline;
  std::string last;
  for (;;) {
    seen_ = parseCapture(tmux->capture(), paneCols_, paneRows_);
    last = problem(seen_);
    if (last.empty()) return ::testing::AssertionSuccess();
    // Tested after a poll, so the screen is looked at least once, and the failure reports the
    // problem and screen of the last poll.
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(kPollEvery);
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  failure << "at depth " << depth_.name << ": " << last << "\nthe terminal shows:\n";
  for (int row = 1; row <= seen_.rows; ++row) failure << "  |" << seen_.text(row) << "|\n";
  return failure;
}

// A pane larger than the screen shows it in its middle.
int E2eTest::screenLeft() const {
  // A pane of 120 columns puts the screen 20 columns in, and one of 40 rows puts it 7 rows down; a
  // pane smaller than the screen gives 0.
  return std::max(0, (paneCols_ - 80) / 2);
}

int E2eTest::screenTop() const {
  return std::max(0, (paneRows_ - 25) / 2);
}

::testing::AssertionResult E2eTest::waitForScreen(const ModelScreen& want) {
  return waitUntil([&](const TermScreen& seen) {
    return differences(seen, want, depth_.depth, screenLeft(), screenTop());
  });
}

::testing::AssertionResult E2eTest::waitForOwnCapture() {
  return waitUntil([&](const TermScreen& seen) -> std::string {
    // Looked up again at each poll, so a capture that is absent, incomplete or older than the
    // screen is a reason to wait, and fails the test only at the deadline.
    std::optional<std::filesystem::path> newest = newestCapture(captures_);
    if (!newest) return "the program wrote no capture";
    std::optional<ModelScreen> own = readCapture(*newest);
    if (!own) return newest->string() + " is not a whole screen";
    std::string diff = differences(seen, *own, depth_.depth, screenLeft(), screenTop());
    return diff.empty() ? diff : "against " + newest->filename().string() + ": " + diff;
  });
}
