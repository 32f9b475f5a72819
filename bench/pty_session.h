#pragma once
// A program run under a pseudo-terminal of its own, 80x25, as a user's
// terminal would run it: what it writes is counted, keys are typed into it,
// and its CPU time is read from /proc.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// The path of a program: name itself when it holds a slash, else the first
// executable of that name in PATH; empty when there is none.
std::string findProgram(const std::string& name);

// The environment of a user's terminal (xterm-256color, UTF-8) with its home
// at home, and COLORTERM where colorterm is not empty.
std::vector<std::string> terminalEnvironment(const std::string& home, const char* colorterm);

class PtySession {
 public:
  // Starts argv[0] (a path) in `dir` with exactly `env`. started() says
  // whether it worked.
  PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             const std::string& dir);
  ~PtySession();  // ends the program if it is still running
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // When the program was started, and when the last output read came.
  std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }
  std::chrono::steady_clock::time_point lastOutputAt() const { return lastOutputAt_; }

  void type(const std::string& bytes);

  // Resizes the terminal as a user's window would be; the program hears of
  // it by SIGWINCH.
  void resize(int cols, int rows);

  // From now on the terminal answers no question, as some do not.
  void answerNothing() { answers_ = false; }

  // Reads until something has come and then nothing more for `quiet`, or
  // until `limit` has passed. Returns what was read. Device attributes asked
  // are answered as by a terminal without images, unless answerNothing.
  std::string readUntilQuiet(std::chrono::milliseconds quiet,
                             std::chrono::milliseconds limit = std::chrono::seconds(10));

  // CPU time used by the program so far (user + system), in microseconds,
  // from /proc/PID/stat (clock-tick resolution).
  double cpuMicros() const;
  // The same from the scheduler's own count, in nanosecond resolution;
  // negative where the kernel keeps none.
  double schedulerCpuMicros() const;

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  bool answers_ = true;
  std::chrono::steady_clock::time_point startedAt_, lastOutputAt_;
};
