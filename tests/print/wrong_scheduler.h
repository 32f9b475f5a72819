#pragma once
// A print scheduler of a test's own on a loopback port that speaks just
// enough IPP over HTTP for a job to be handed on to its queue "office", and
// goes wrong as it is told: it resets the connection at the first request,
// answers something that is no IPP, or takes the job and then stalls on its
// document, taking only a cancel of it.

#include <atomic>
#include <string>
#include <thread>

class WrongScheduler {
 public:
  enum class Fault { Resets, AnswersGarbage, StallsOnTheDocument };

  explicit WrongScheduler(Fault fault);  // port() is 0 when no port could be had
  ~WrongScheduler();
  WrongScheduler(const WrongScheduler&) = delete;
  WrongScheduler& operator=(const WrongScheduler&) = delete;

  int port() const { return port_; }
  // Whether the job was taken and whether a Cancel-Job came for it.
  bool jobTaken() const { return jobTaken_; }
  bool cancelled() const { return cancelled_; }

 private:
  void run();
  // Answers the requests of one connection until it ends or a fault ends it.
  void serve(int fd);
  std::string answer(int operation, const std::string& requestId) const;

  Fault fault_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> jobTaken_{false};
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
};
