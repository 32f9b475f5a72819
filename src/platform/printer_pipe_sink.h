#pragma once
// A printer behind a command: each job is piped to the standard input of
// /bin/sh -c COMMAND, for example a raw print queue's "lp -d NAME -o raw".

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/printer_output.h"

class PipeSink : public PrinterSink {
 public:
  explicit PipeSink(std::string command) : command_(std::move(command)) {}
  ~PipeSink() override;

  // Not ready while the command cannot be started; busy while it does not
  // read what it was sent.
  uint8_t status() override;
  // The first byte of a job starts the command.
  bool write(uint8_t byte) override;
  // The pipe is closed and the command waited for.
  void closeJob() override;
  // The command is stopped before it reads the end of its input.
  void abandonJob() override;

 private:
  bool start();
  void endJob(bool abandon);
  void reapFinished();

  std::string command_;
  int fd_ = -1;
  pid_t child_ = -1;
  PrinterOutput output_;
  std::vector<pid_t> stillRunning_;  // commands that outlasted the wait at their job's end
};

// The command's first word names something the shell can run: a builtin or a
// program on PATH; words the shell expands are given the benefit of the doubt.
bool commandCanStart(const std::string& command);
