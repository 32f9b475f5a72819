#pragma once
// A print server of its own for a test: cupsd on the loopback with its
// configuration, spool and logs in a temporary folder, stopped with the object.

#include <sys/types.h>

#include <string>
#include <vector>

class CupsServer {
 public:
  CupsServer() = default;
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Whether the scheduler is installed at all (a missing one skips a test;
  // one that is there and will not start fails it).
  static bool installed();
  // Starts the server; false and why not when it cannot run here.
  bool start(std::string& whyNot);
  // "127.0.0.1:PORT", for lp -h and lpadmin -h.
  const std::string& address() const { return address_; }
  // Runs lpadmin against the server; its exit status, with its output in out.
  int lpadmin(const std::vector<std::string>& args, std::string& out) const;
  // The same for another of CUPS's commands that takes -h (cupsdisable, lpstat).
  int run(const std::string& program, const std::vector<std::string>& args, std::string& out) const;
  // The scheduler's log, for a failure's message.
  std::string log() const;

 private:
  void stop();

  std::string dir_;
  std::string address_;
  pid_t pid_ = -1;
};

// The program's path if it is installed: PATH, then the system folders.
std::string findProgram(const std::string& name);
