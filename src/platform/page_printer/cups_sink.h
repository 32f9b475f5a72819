#pragma once
// cups:QUEUE and cups: (the default destination): each job as a PDF
// submitted through libcups, titled with the program and the person, so any
// printer CUPS drives prints it. A queue that does not exist, a scheduler
// that does not answer or a job it refuses is a failed job; a job taken by a
// paused queue is said as held there.
//
// The submission runs on a thread of its own, beside the program: the
// screen asks after it (jobUnderWay) and may give it up, so a scheduler that
// takes the connection and says nothing never holds the key loop.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/page_printer/pdf_job_sink.h"

class CupsSink : public PdfJobSink {
 public:
  // The longest a job may take to hand on, all its requests together, so
  // that a scheduler that never answers fails the job in the end.
  static constexpr std::chrono::milliseconds kAnswerWait{10000};
  // How long the program's end waits for a submission that is being given
  // up (its job cancelled at the scheduler) before it leaves it.
  static constexpr std::chrono::milliseconds kEndWait{3000};

  // An empty queue is the default destination.
  CupsSink(std::string queue, Paper paper, std::chrono::milliseconds answerWait = kAnswerWait,
           PageLayout layout = PageLayout::Report);
  // A submission still running is given up and waited for up to kEndWait.
  ~CupsSink() override;

  std::optional<std::string> jobUnderWay() override;
  void waitForJobUnderWay(unsigned ms) override;
  void giveUpJobUnderWay() override;

  // What the submission thread shares with the sink.
  struct Submission;

 protected:
  // Starts the job's submission on its thread, after the last one's has
  // ended; where it went is said once it has ended. False only when no
  // thread can be had.
  bool deliver(const std::string& pdf, const std::string& title, const PrintedReport* report,
               std::string& cause) override;

 private:
  // Joins the last submission's thread, which has ended or is ending.
  void endLastSubmission();

  std::string queue_;
  std::chrono::milliseconds answerWait_;
  std::shared_ptr<Submission> submission_;
  std::thread thread_;
};
