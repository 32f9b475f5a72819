/*
 * Serves HTTP requests carrying IPP on a thread of its own, one connection at a time. The
 * constructor binds the port and starts the thread; run() accepts, and serve() gathers a request's
 * bytes, then either goes wrong as fault_ says or sends what answer() builds. The wait loops look
 * at stop_ between short polls, which lets the destructor join the thread before it closes the
 * listening socket. jobTaken_ and cancelled_ are set on that thread and read from the test's,
 * hence atomic.
 */
#include "print/wrong_scheduler.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

// Waits for input are cut into slices of this length, so a set stop_ is noticed within about 20
// ms.
constexpr int kPollMs = 20;
constexpr int kCreateJob = 0x0005, kSendDocument = 0x0006, kCancelJob = 0x0008;

// HTTP header names may come in either case. The lambda takes unsigned char because tolower is
// undefined for a negative char.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// High byte first, as IPP wants it: a length of 10 becomes 00 0A.
void put16(std::string& out, unsigned value) {
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value & 0xFF);
}

// One attribute: its value tag, name and value.
void attribute(std::string& out, uint8_t tag, const std::string& name, const std::string& value) {
  out += static_cast<char>(tag);
  put16(out, static_cast<unsigned>(name.size()));
  out += name;
  put16(out, static_cast<unsigned>(value.size()));
  out += value;
}

// Four bytes, high first: 7 gives 00 00 00 07. Built from a list of chars, since a C string would
// end at the first zero.
std::string integer(uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// send may take only part of the data, so the rest is offered again. MSG_NOSIGNAL turns a
// connection the client has closed into an error here; SIGPIPE would end the whole test program.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// Port 0 in the address lets the system choose a free one, which getsockname reads back. On a
// failure port_ stays 0 and no thread starts.
WrongScheduler::WrongScheduler(Fault fault) : fault_(fault) {
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  if (listenFd_ < 0 || bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
      listen(listenFd_, 8) != 0)
    return;
  port_ = ntohs(addr.sin_port);
  // Started last, so port_ is set before answer() reads it on the new thread.
  thread_ = std::thread([this] { run(); });
}

// Join before close: run() still polls the descriptor until it sees stop_. After a failed
// constructor there is no thread to join.
WrongScheduler::~WrongScheduler() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
}

// A second connection waits in the backlog until serve() returns, so a cancel sent on one is read
// only after the stalled connection has ended.
void WrongScheduler::run() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, kPollMs) <= 0) continue;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    serve(fd);
    close(fd);
  }
}

void WrongScheduler::serve(int fd) {
  // Outlives one turn of the loop below, since a read can bring more bytes than the current step
  // needs.
  std::string in;
  // More of the connection's bytes into in; false at its end or the test's.
  auto readMore = [&] {
    char buf[8192];
    while (!stop_) {
      pollfd c{fd, POLLIN, 0};
      if (poll(&c, 1, kPollMs) <= 0) continue;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) return false;
      in.append(buf, static_cast<size_t>(n));
      return true;
    }
    return false;
  };
  for (;;) {
    size_t headersEnd;
    while ((headersEnd = in.find("\r\n\r\n")) == std::string::npos)
      if (!readMore()) return;
    const std::string headers = lowered(in.substr(0, headersEnd));
    size_t at = headersEnd + 4;
    if (fault_ == Fault::Resets) {
      // Only sets the option; the reset goes out when run() closes the descriptor.
      linger reset{1, 0};  // closed with RST, as a scheduler that crashed
      setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      return;
    }
    // A client that sent this header may hold its body back until the interim reply comes.
    if (headers.find("expect: 100-continue") != std::string::npos &&
        !writeAll(fd, "HTTP/1.1 100 Continue\r\n\r\n"))
      return;
    const bool chunked = headers.find("transfer-encoding: chunked") != std::string::npos;
    size_t length = 0;
    if (size_t cl = headers.find("content-length:"); cl != std::string::npos)
      length = std::stoul(headers.substr(cl + 15));
    if (chunked) {
      // The first chunk's size line, then the IPP header in its data.
      while (in.find("\r\n", at) == std::string::npos)
        if (!readMore()) return;
      at = in.find("\r\n", at) + 2;
    }
    // The 8 bytes are the IPP header: version (2), operation (2), request id (4). A chunked body
    // is awaited only that far, a plain one to its full length.
    while (in.size() < at + (chunked ? 8 : std::max<size_t>(length, 8)))
      if (!readMore()) return;
    // The casts keep a byte above 0x7F from turning negative. Bytes 00 05 give 5, kCreateJob.
    const int operation = static_cast<uint8_t>(in[at + 2]) << 8 | static_cast<uint8_t>(in[at + 3]);
    const std::string requestId = in.substr(at + 4, 4);
    if (fault_ == Fault::AnswersGarbage) {
      writeAll(fd,
               "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 7\r\n\r\n"
               "garbage");
      return;
    }
    if (operation == kSendDocument) {
      while (readMore()) in.clear();  // the document taken, never answered
      return;
    }
    if (operation == kCreateJob) jobTaken_ = true;
    if (operation == kCancelJob) cancelled_ = true;
    const std::string body = answer(operation, requestId);
    if (!writeAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body))
      return;
    in.erase(0, at + length);
  }
}

// The request id is sent back unchanged, as a client matches answers by it. An operation other
// than create or cancel gets the printer's attributes.
std::string WrongScheduler::answer(int operation, const std::string& requestId) const {
  std::string out = {2, 0, 0, 0};  // IPP/2.0, successful-ok
  out += requestId;
  out += '\x01';  // operation attributes
  attribute(out, 0x47, "attributes-charset", "utf-8");
  attribute(out, 0x48, "attributes-natural-language", "en");
  if (operation == kCreateJob) {
    out += '\x02';  // job attributes
    attribute(out, 0x21, "job-id", integer(7));
    attribute(out, 0x23, "job-state", integer(3));
  } else if (operation != kCancelJob) {
    out += '\x04';  // printer attributes
    attribute(out, 0x42, "printer-name", "office");
    // Carries this server's own port, so a client that follows the URI comes back here.
    attribute(out, 0x45, "printer-uri-supported",
              "ipp://127.0.0.1:" + std::to_string(port_) + "/printers/office");
    attribute(out, 0x23, "printer-state", integer(3));
    attribute(out, 0x22, "printer-is-accepting-jobs", std::string(1, '\x01'));
    attribute(out, 0x49, "document-format-supported", "application/pdf");
  }
  out += '\x03';
  return out;
}
