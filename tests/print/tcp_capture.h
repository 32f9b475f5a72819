#pragma once
// A printer on a TCP port of the loopback: it takes connections one after
// another on its own thread and keeps what each one sent.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TcpCapture {
 public:
  TcpCapture();  // port() is 0 when no port could be had
  ~TcpCapture();
  TcpCapture(const TcpCapture&) = delete;
  TcpCapture& operator=(const TcpCapture&) = delete;

  int port() const { return port_; }
  // Waits until count connections have ended; the data of each, in order.
  std::vector<std::string> waitFor(size_t count, std::chrono::milliseconds deadline);

 private:
  void run();

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> done_;
  std::thread thread_;
};

// A TCP port of the loopback that was free a moment ago.
int freeLoopbackPort();
