/*
 * Runs a program under test on a private X server and judges it from outside. SetUp brings up the
 * server and connects to it, startProgram forks the program and waits for its window, and the send
 * and wait methods then drive and observe it. What it shows is read from two sources: captures on
 * disk and screenshots taken through X. pid_ and wmPid_ hold children not yet reaped, and TearDown
 * kills those before the X connection and the server go.
 */
#include "window_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "platform/text/cp866.h"
#include "platform/text/utf8.h"
#include "run_command.h"
#include "support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::seconds(20);
constexpr auto kPollEvery = std::chrono::milliseconds(20);
constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kOpenbox = "/usr/bin/openbox";

// The result points into the strings themselves and ends with the null that execve looks for, so
// the vector passed in must outlive its use and stay unchanged meanwhile.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

// Both sides count columns and rows from 1. Characters become CP866 bytes while attributes pass
// unchanged, which lets waitForCapture compare a capture with the wanted screen.
TextScreen asPcScreen(const ModelScreen& capture) {
  TextScreen screen{};
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      const ModelScreen::Cell& c = capture.at(col, row);
      screen.charAt(col, row) = static_cast<uint8_t>(c.ch == U' ' ? ' ' : unicodeToCp866(c.ch));
      screen.attrAt(col, row) = c.attr;
    }
  return screen;
}

void WindowSession::SetUp() {
  // A skip or a failed assertion leaves SetUp at that point, yet TearDown still runs, so it has to
  // cope with null pointers and pids of -1.
  if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
  if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
  folder_ = std::filesystem::current_path();  // the test's own, made by the test main
  captures_ = folder_ / "captures";
  // copy_file throws when the target exists, so the folder must not hold this name beforehand.
  std::filesystem::copy_file(INTERPRETATION_FILE, folder_ / "kvttolk.dat");
  xvfb_ = std::make_unique<XvfbServer>();
  std::string error;
  ASSERT_TRUE(xvfb_->start(screenWidth_, screenHeight_, error)) << error;
  x_ = std::make_unique<XWindow>(xvfb_->display());
  ASSERT_TRUE(x_->ok()) << "cannot connect to " << xvfb_->display();
}

void WindowSession::TearDown() {
  std::filesystem::path log = folder_ / "program.log";
  if (HasFailure() && std::filesystem::exists(log)) std::cerr << "program.log:\n" << readFile(log);
  for (pid_t pid : {pid_, wmPid_}) {
    // The guard matters: kill with -1 would signal every process the test may signal, and with 0
    // its own process group.
    if (pid <= 0) continue;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // The client goes before its server, since Xlib by default ends the process when it finds a
  // connection broken.
  x_.reset();
  xvfb_.reset();
}

WindowSession::Result WindowSession::startProgram(const std::vector<std::string>& args,
                                                  const std::vector<std::string>& extraEnv,
                                                  const std::string& program) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  // execve replaces the whole environment, so the program sees these four variables and extraEnv
  // and nothing else of the test's.
  std::vector<std::string> env{"DISPLAY=" + xvfb_->display(), "HOME=" + folder_.string(),
                               "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::string log = (folder_ / "program.log").string();
  pid_ = fork();
  if (pid_ < 0) return ::testing::AssertionFailure() << "fork failed";
  if (pid_ == 0) {
    int in = open("/dev/null", O_RDONLY);
    // Truncated on each start: after a second start in one test the log holds only the later
    // program's output.
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    setsid();  // no controlling terminal, as from a desktop menu
    execve(argv[0].c_str(), pointers(argv).data(), pointers(env).data());
    // Reached only if execve failed. _exit skips the exit handlers and stream buffers copied from
    // the test, and the parent's loop then reports that the program ended.
    _exit(127);
  }
  for (auto end = Clock::now() + kDeadline; Clock::now() < end;) {
    // find also stores the window in x_, which is what focus acts on.
    if (x_->find("vectorium")) {
      x_->focus();
      return ::testing::AssertionSuccess();
    }
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The waitpid above has reaped the child, so its number may be reused; -1 keeps TearDown
      // from signalling a stranger.
      pid_ = -1;
      return ::testing::AssertionFailure() << "the program ended: " << readFile(log);
    }
    std::this_thread::sleep_for(kPollEvery);
  }
  return ::testing::AssertionFailure() << "no window came up; the program said: " << readFile(log);
}

bool WindowSession::windowManagerInstalled() {
  return access(kOpenbox, X_OK) == 0;
}

::testing::AssertionResult WindowSession::startWindowManager() {
  std::string display = "DISPLAY=" + xvfb_->display();
  std::string home = "HOME=" + folder_.string();
  wmPid_ = fork();
  if (wmPid_ < 0) return ::testing::AssertionFailure() << "fork failed";
  if (wmPid_ == 0) {
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    setsid();
    char* env[] = {display.data(), home.data(), nullptr};
    execle(kOpenbox, "openbox", static_cast<char*>(nullptr), env);
    _exit(127);
  }
  // One deadline covers both steps: if the name takes 5 s to appear, 15 s remain for framing a
  // window.
  auto end = Clock::now() + kDeadline;
  while (!x_->hasWindowManager()) {
    if (Clock::now() >= end)
      return ::testing::AssertionFailure()
             << "openbox did not tell its name within " << kDeadline.count() << " s";
    std::this_thread::sleep_for(kPollEvery);
  }
  if (!x_->framesNewWindows(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now())))
    return ::testing::AssertionFailure()
           << "openbox told its name but framed no new window within " << kDeadline.count() << " s";
  return ::testing::AssertionSuccess();
}

void WindowSession::xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), kXdotool);
  CommandResult r = runCommand(args, {"DISPLAY=" + xvfb_->display(), "LC_ALL=C.UTF-8"});
  // A failure here is recorded but does not stop the test.
  EXPECT_EQ(r.status, 0) << "xdotool: " << r.err;
}

void WindowSession::sendKeys(const std::vector<std::string>& keys) {
  // All keys go in a single xdotool run, which keeps their order and puts 30 ms between them.
  std::vector<std::string> args{"key", "--delay", "30"};
  args.insert(args.end(), keys.begin(), keys.end());
  xdotool(args);
}

void WindowSession::typeText(const std::string& utf8) {
  std::vector<std::string> keys = x_->keysTyping(utf8ToU32(utf8));
  // Empty text yields no keys either and fails here too. The assertion returns from this method
  // only, so the calling test goes on.
  ASSERT_FALSE(keys.empty()) << "no free keys to type " << utf8;
  sendKeys(keys);
}

WindowSession::Result WindowSession::waitForCapture(const ModelScreen& want) {
  std::string problem = "no capture was written";
  for (auto end = Clock::now() + kDeadline; Clock::now() < end;
       std::this_thread::sleep_for(kPollEvery)) {
    auto newest = newestCapture(captures_);
    // continue still runs the loop's sleep, so a missing capture does not make this spin.
    if (!newest) continue;
    auto screen = readCapture(*newest);
    // A capture that cannot be read leaves the last good one and its mismatch in place, and is
    // tried again on the next round.
    if (!screen) continue;
    lastCapture_ = screen;
    lastCapturePath_ = *newest;
    problem = differences(asPcScreen(*screen), want);
    if (problem.empty()) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << lastCapturePath_.filename() << ": " << problem;
}

WindowSession::Result WindowSession::waitForWindow(
    const std::function<std::string(const Screenshot&)>& problem) {
  std::string last = "no screenshot could be taken";
  for (auto end = Clock::now() + kDeadline; Clock::now() < end;
       std::this_thread::sleep_for(kPollEvery)) {
    auto shot = x_->screenshot();
    if (!shot) continue;
    // Called once per screenshot, possibly many times, so the callback must not count on a single
    // run. An empty string means satisfied; the last other answer becomes the failure text.
    last = problem(*shot);
    if (last.empty()) return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << last;
}

WindowSession::Result WindowSession::waitForExit(int& status) {
  for (auto end = Clock::now() + kDeadline; Clock::now() < end;
       std::this_thread::sleep_for(kPollEvery)) {
    int s;
    if (waitpid(pid_, &s, WNOHANG) == pid_) {
      pid_ = -1;
      // An exit with code 3 gives 3, while death by a signal gives -1. On a timeout status is left
      // untouched.
      status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
      return ::testing::AssertionSuccess();
    }
  }
  return ::testing::AssertionFailure() << "the program is still running";
}
