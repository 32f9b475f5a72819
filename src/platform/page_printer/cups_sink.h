#pragma once
// cups:QUEUE and cups: (the default destination): each job as a PDF
// submitted through libcups, titled with the program and the person, so any
// printer CUPS drives prints it. A queue that does not exist, a scheduler
// that does not answer or a job it refuses is a failed job.

#include <cups/http.h>

#include <chrono>
#include <string>

#include "platform/page_printer/pdf_job_sink.h"

class CupsSink : public PdfJobSink {
 public:
  // The longest a job may take to hand on, all its requests together: the
  // screen waits for it, so a scheduler that takes the connection and then
  // says nothing fails the job instead of holding the program.
  static constexpr std::chrono::milliseconds kAnswerWait{10000};

  // An empty queue is the default destination.
  CupsSink(std::string queue, Paper paper, std::chrono::milliseconds answerWait = kAnswerWait,
           PageLayout layout = PageLayout::Report)
      : PdfJobSink("cups:" + queue, paper, layout),
        queue_(std::move(queue)),
        answerWait_(answerWait) {}

 protected:
  bool deliver(const std::string& pdf, const std::string& title, std::string& cause) override;
  std::string deliveredTo() const override { return "Отправлено на принтер: " + printer_; }

 private:
  bool handOn(http_t* http, const std::string& pdf, const std::string& title, std::string& cause);

  std::string queue_;
  std::chrono::milliseconds answerWait_;
  std::string printer_;  // the queue of the last job, the default one's by its name
};
