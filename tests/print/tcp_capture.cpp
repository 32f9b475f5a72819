/*
 * Collects what is sent to a loopback port, one string per connection. A worker thread polls the
 * listening socket, reads one connection to its end and appends its bytes to done_ under mutex_,
 * while waitFor looks at that list from the caller's thread. Short poll timeouts let the worker
 * notice stop_ even when nothing arrives.
 */
#include "print/tcp_capture.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kPollMs = 20;

// Binding to port 0 lets the system choose a free port; getsockname then tells which one. On
// failure the result is -1 and port is untouched.
int boundSocket(int& port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return -1;
  }
  port = ntohs(addr.sin_port);
  return fd;
}
}  // namespace

int freeLoopbackPort() {
  int port = 0;
  int fd = boundSocket(port);
  if (fd < 0) return 0;
  close(fd);
  return port;
}

TcpCapture::TcpCapture() {
  listenFd_ = boundSocket(port_);
  if (listenFd_ < 0 || listen(listenFd_, 8) != 0) {
    // No thread is started in this case. A socket that was bound but could not listen stays in
    // listenFd_ for the destructor to close.
    port_ = 0;
    return;
  }
  thread_ = std::thread([this] { run(); });
}

TcpCapture::~TcpCapture() {
  stop_ = true;
  // Joined before the close, because run() still polls and accepts on listenFd_ until it ends.
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
}

void TcpCapture::run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::string data;
    char buf[8192];
    while (!stop_) {
      pollfd c{fd, POLLIN, 0};
      if (poll(&c, 1, kPollMs) <= 0) continue;
      ssize_t n = read(fd, buf, sizeof buf);
      // End of stream and a read error both end the connection, and the bytes received so far are
      // kept.
      if (n <= 0) break;
      data.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    std::lock_guard lock(mutex_);
    done_.push_back(std::move(data));
  }
}

std::vector<std::string> TcpCapture::waitFor(size_t count, std::chrono::milliseconds deadline) {
  auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      // At the deadline the list is returned as it stands, so the caller may get fewer than count
      // entries; it can also get more.
      if (done_.size() >= count || std::chrono::steady_clock::now() >= end) return done_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
}
