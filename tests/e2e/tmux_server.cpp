/*
 * Drives a terminal by running the tmux program once for each action. command() puts the same
 * client options before the arguments, and run() executes the result in env_ and hands back its
 * standard output. start() has to succeed first, since it creates the session kTarget that the
 * later calls address. It also records the server's process id, which the destructor uses to make
 * sure that the server ends.
 */
#include "tmux_server.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "run_command.h"
#include "support/process_state.h"

#ifndef TMUX_PROGRAM
#define TMUX_PROGRAM ""
#endif

namespace {

constexpr const char* kTarget = "e2e";

bool executable(const std::string& path) {
  return !path.empty() && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string TmuxServer::program() {
  if (executable(TMUX_PROGRAM)) return TMUX_PROGRAM;
  // Installed after the build was configured.
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (executable(dir + "/tmux")) return dir + "/tmux";
  return {};
}

TmuxServer::TmuxServer(std::string tmux, std::string folder)
    : tmux_(std::move(tmux)), folder_(std::move(folder)) {
  const char* path = std::getenv("PATH");
  // This is the whole environment tmux gets, so of the caller's variables only PATH comes through.
  // TMUX_TMPDIR puts the socket in the folder, which keeps servers apart although they share the
  // socket name e2e.
  env_ = {"PATH=" + std::string(path ? path : "/usr/bin:/bin"), "HOME=" + folder_,
          "TMUX_TMPDIR=" + folder_, "LANG=C.UTF-8"};
}

TmuxServer::~TmuxServer() {
  if (!started_) return;
  run({"kill-server"});
  // The id stays 0 after a failed start, and kill() with 0 would signal the caller's own process
  // group. Otherwise the server gets about a second, 100 waits of 10 ms, before SIGTERM.
  if (serverPid_ <= 0) return;
  // A server that missed the request would outlive its socket's folder, out
  // of anyone's reach: end it by its id.
  for (int i = 0; i < 100 && running(serverPid_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (running(serverPid_)) kill(serverPid_, SIGTERM);
}

// The -f /dev/null keeps the user's own tmux settings out, and -u makes tmux use UTF-8 whatever
// the locale says.
std::vector<std::string> TmuxServer::command(std::vector<std::string> args) const {
  std::vector<std::string> argv = {tmux_, "-u", "-L", "e2e", "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// Exit status and error text are dropped, so a failed action shows only in what it leaves undone.
// start() calls runCommand itself because it needs both.
std::string TmuxServer::run(std::vector<std::string> args) {
  return runCommand(command(std::move(args)), env_).out;
}

bool TmuxServer::start(const PaneSetup& setup, std::string& error) {
  // Each ";" is an argument of its own and separates tmux commands within one call. The options
  // come before new-session so that the pane's program already starts under them.
  std::vector<std::string> args = {
      "start-server", ";", "set", "-g", "default-terminal", setup.terminal, ";",
      // Without a client tmux would take the outer terminal to lack RGB.
      "set", "-as", "terminal-overrides", ",*:RGB", ";",
      // A program that ends leaves its last screen to look at.
      "set", "-g", "remain-on-exit", "on", ";", "set", "-g", "alternate-screen",
      setup.alternateScreen ? "on" : "off", ";", "new-session", "-d", "-s", kTarget, "-x",
      std::to_string(setup.cols), "-y", std::to_string(setup.rows), "-c", folder_};
  if (!setup.colorterm.empty()) args.insert(args.end(), {"-e", "COLORTERM=" + setup.colorterm});
  args.push_back(setup.command);
  CommandResult r = runCommand(command(args), env_);
  started_ = true;  // a failed start may still have left a server
  if (r.status != 0) {
    error = "tmux did not start: " + r.err;
    return false;
  }
  // Without a number in the reply atoi gives 0, and the destructor then leaves out the wait and
  // the signal.
  serverPid_ = std::atoi(query("#{pid}").c_str());
  return true;
}

void TmuxServer::sendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", kTarget};
  args.insert(args.end(), keys.begin(), keys.end());
  run(args);
}

void TmuxServer::sendText(const std::string& text) {
  // With -l key names are not looked up: "Enter" is typed as five letters.
  run({"send-keys", "-t", kTarget, "-l", text});
}

void TmuxServer::sendBytes(const std::vector<unsigned char>& bytes) {
  std::vector<std::string> args = {"send-keys", "-t", kTarget, "-H"};
  for (unsigned char b : bytes) {
    // Two hex digits and the ending null: byte 27 becomes "1b".
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", b);
    args.push_back(hex);
  }
  run(args);
}

void TmuxServer::pasteBytes(const std::string& bytes) {
  const std::string file = folder_ + "/paste.bin";
  {
    // The inner block closes the file, so its bytes are written out before tmux loads it.
    std::ofstream out(file, std::ios::binary);
    out << bytes;
  }
  run({"load-buffer", "-b", "paste", file});
  // -r keeps line feeds from being turned into carriage returns, and -d drops the buffer after
  // use.
  run({"paste-buffer", "-b", "paste", "-d", "-r", "-t", kTarget});
  std::remove(file.c_str());
}

void TmuxServer::killPane() {
  run({"kill-pane", "-t", kTarget});
}

std::string TmuxServer::capture() {
  // -e keeps the colour codes and -N the trailing spaces, which may carry a background colour.
  return run({"capture-pane", "-t", kTarget, "-p", "-e", "-N"});
}

std::string TmuxServer::query(const std::string& format) {
  std::string out = run({"display-message", "-t", kTarget, "-p", format});
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

void TmuxServer::resize(int cols, int rows) {
  run({"resize-window", "-t", kTarget, "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

void TmuxServer::logOutput(const std::string& path) {
  // With -o a second call while the pipe is open closes it instead of starting another.
  run({"pipe-pane", "-t", kTarget, "-o", "cat >> " + path});  // path as the shell takes it
}
