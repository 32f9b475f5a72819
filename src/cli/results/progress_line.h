#pragma once
// How far a long piece of work has got, on standard error while it is a
// terminal: one line, rewritten in place as the work goes on and erased when
// it ends. Nothing of it reaches a file or a pipe.

#include <chrono>
#include <cstddef>
#include <string>

class ProgressLine {
 public:
  // what names the work on the line ("отчёт", "выгрузка"); all is how many
  // steps it takes.
  ProgressLine(std::string what, size_t all);
  ~ProgressLine();  // erases the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // done of all steps are done; the line is redrawn a few times a second.
  void update(size_t done);

 private:
  std::string what_;
  size_t all_;
  bool shown_;  // stderr is a terminal
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_, next_;
};
