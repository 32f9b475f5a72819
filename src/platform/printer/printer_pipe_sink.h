#pragma once
// A printer behind a command: each job is piped to the standard input of
// /bin/sh -c COMMAND, for example a raw print queue's "lp -d NAME -o raw".

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/printer/printer.h"
#include "platform/printer/printer_output.h"

class PipeSink : public PrinterSink {
 public:
  explicit PipeSink(std::string command) : command_(std::move(command)) {}
  // Commands still running, and whatever they started, are given a few
  // seconds, then ended, SIGTERM first and SIGKILL after a short grace:
  // nothing of theirs outlives the program.
  ~PipeSink() override;

  // Not ready while the command cannot be started; busy while it does not
  // read what it was sent.
  uint8_t status() override;
  // The first byte of a job starts the command.
  bool write(uint8_t byte) override;
  // The pipe is closed and the command left to finish on its own: a screen
  // never waits for it. A command that exits non-zero is said as a failed
  // job when it is reaped.
  void closeJob() override;
  // The command is stopped before it reads the end of its input.
  void abandonJob() override;
  // Reaps the commands that have finished.
  void poll() override;

 private:
  struct Command {
    pid_t pid;
    bool abandoned;  // stopped by us: its exit says nothing
  };

  bool start();
  // The command's input is closed and it joins the running ones.
  void letGo(bool abandon);
  // Reaps what has ended, waiting up to ms for them.
  void reap(unsigned ms);
  void failed(const std::string& cause);

  std::string command_;
  int fd_ = -1;
  pid_t child_ = -1;
  bool jobFailed_ = false;  // the rest of the job is refused
  PrinterOutput output_;
  std::vector<Command> running_;
  // The process group of each command started (its process id) while
  // anything in it runs, the command or what it left behind.
  std::vector<pid_t> groups_;
};

// The command's first word names something the shell can run: a builtin or a
// program on PATH; words the shell expands are given the benefit of the doubt.
bool commandCanStart(const std::string& command);
