// vectorium-class under a class's load, beside the program's own save in one
// run: 200 results sent at once by a client of the benchmark's own (results
// a second, the 99th-percentile time of one), the native save's time for
// the same records, and a real result sent among 10 000 refused requests
// beside the same result sent alone.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/append_result_record.h"
#include "model/results_file_format.h"
#include "model/test_record.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAtOnce = 200, kRefused = 10000, kAlone = 20;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Works on a copy, since it sorts. The index is p times the count, rounded down and held to the
// last element: 200 values at 0.99 give index 198, the second largest, and 20 values at 0.5 give
// index 10, the upper of the two middle ones.
double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// One request on a connection of its own, from the loopback address given;
// the answer's status, 0 when the connection failed.
int request(unsigned port, const std::string& bytes, const char* from = "127.0.0.1") {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in local{}, server{};
  local.sin_family = server.sin_family = AF_INET;
  inet_pton(AF_INET, from, &local.sin_addr);
  inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
  server.sin_port = htons(static_cast<uint16_t>(port));
  int status = 0;
  // The local port stays 0, so the system picks a free one for each connection. MSG_NOSIGNAL makes
  // a closed connection an error instead of a SIGPIPE that would end the benchmark; a send cut
  // short counts as a failure.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
      ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0 &&
      ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size())) {
    char answer[512];
    ssize_t got = ::recv(fd, answer, sizeof answer - 1, 0);
    // The three status digits stand at offsets 9 to 11, after "HTTP/1.1 ". With more than 12 bytes
    // the character that stops atoi has arrived too, which matters because the buffer is not
    // zero-terminated.
    if (got > 12) status = std::atoi(answer + 9);
    char rest[4096];
    // Reads on until the server closes, which the requests ask for with Connection: close, so a
    // caller's time covers the whole answer.
    while (::recv(fd, rest, sizeof rest, 0) > 0) {
    }
  }
  ::close(fd);
  return status;
}

std::string post(const std::string& target, const std::string& body, const std::string& code) {
  return "POST " + target +
         " HTTP/1.1\r\nHost: b\r\nConnection: close\r\nX-Vectorium-Code: " + code +
         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The first and fourth scores add up to 8, so the five always give 20: n = 200 gives 2, 4, 4, 6,
// 4.
std::string recordOf(int n) {
  std::vector<uint8_t> bytes;
  const std::string name = "Pupil " + std::to_string(n);
  const uint8_t first = static_cast<uint8_t>(n % 9);
  appendRecord(bytes,
               ResultRecord{name, 1, 4, 1, 27, {first, 4, 4, static_cast<uint8_t>(8 - first), 4}});
  return std::string(bytes.begin(), bytes.end());
}

struct Server {
  pid_t pid = -1;
  unsigned port = 0;
  std::vector<std::string> codes;
};

Server start(const std::filesystem::path& folder, int pupils) {
  Server s;
  int out[2];
  if (::pipe(out) != 0) std::exit(1);
  const std::string file = (folder / "kvtfio.dat").string(),
                    codes = (folder / "codes.txt").string();
  s.pid = ::fork();
  if (s.pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    const std::string count = std::to_string(pupils);
    // Port 0 lets the system choose a free port; the parent learns it from the server's output.
    execl(VECTORIUM_CLASS, VECTORIUM_CLASS, "--file", file.c_str(), "--listen", "127.0.0.1:0",
          "--pupils", count.c_str(), "--codes", codes.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, and the parent's read then meets the end of the pipe.
    _exit(127);
  }
  ::close(out[1]);
  std::string said;
  char buffer[1024];
  // A read may end in the middle of a word, so the text is gathered and searched as a whole.
  while (said.find("Ctrl+C") == std::string::npos) {
    ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got <= 0) {
      std::fprintf(stderr, "vectorium-class did not start; it said:\n%s\n", said.c_str());
      std::exit(1);
    }
    said.append(buffer, static_cast<size_t>(got));
  }
  size_t at = said.find("127.0.0.1:");
  s.port = static_cast<unsigned>(std::atoi(said.c_str() + at + 10));
  std::ifstream list(codes);
  for (std::string line; std::getline(list, line);) s.codes.push_back(line);
  return s;
}

// The native save of the same records, one after another, as Запись makes it.
std::vector<double> nativeSaves(const std::filesystem::path& folder) {
  // appendResultRecord takes no path, so the saves run with this folder as the current one, and
  // the old one is restored afterwards.
  std::filesystem::create_directory(folder);
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::vector<double> times;
  for (int n = 0; n < kAtOnce; ++n) {
    resetCurrentTest();
    const std::string record = recordOf(n);
    // Takes recordOf's bytes apart again, so that both sides save the same data: the name ends at
    // the first zero byte and the scores are the last five bytes.
    CurrentTest.personName = record.substr(0, record.find('\0'));
    CurrentTest.status = ResultStatus::Unsaved;
    CurrentTest.sex = 1;
    CurrentTest.testDate = {27, 1, 4};
    for (int s = 0; s < kScaleCount; ++s)
      CurrentTest.scores[static_cast<size_t>(s)] =
          static_cast<uint8_t>(record[record.size() - 5 + s]);
    auto t0 = Clock::now();
    if (!appendResultRecord()) std::exit(1);
    times.push_back(ms(Clock::now() - t0));
  }
  std::filesystem::current_path(here);
  return times;
}

}  // namespace

int main() {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("vectorium-class-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // Real results have a code each: 0 to 199 for those sent at once, 200 to 219 for those sent
  // alone, 220 to 239 for those among the refused.
  Server server = start(folder, kAtOnce + 2 * kAlone);

  // 200 at once: each thread its own code and record, started together.
  std::vector<double> times(kAtOnce);
  std::atomic<int> taken{0};
  // One place more than there are pupils, for this thread, so that the wall clock starts as they
  // are let go.
  std::barrier ready(kAtOnce + 1);
  std::vector<std::thread> pupils;
  for (int n = 0; n < kAtOnce; ++n)
    pupils.emplace_back([&, n] {
      // Built before the barrier, so the time covers only the exchange.
      const std::string bytes =
          post("/api/result", recordOf(n), server.codes[static_cast<size_t>(n)]);
      ready.arrive_and_wait();
      auto t0 = Clock::now();
      if (request(server.port, bytes) == 200) ++taken;
      // Needs no lock: times already has its full size and each thread writes its own element.
      times[static_cast<size_t>(n)] = ms(Clock::now() - t0);
    });
  ready.arrive_and_wait();
  auto t0 = Clock::now();
  for (std::thread& t : pupils) t.join();
  const double wall = ms(Clock::now() - t0);
  const std::vector<double> native = nativeSaves(folder / "native");

  // One real result alone, then the same kind among refused requests.
  auto oneResult = [&](int n) {
    const std::string bytes =
        post("/api/result", recordOf(1000 + n), server.codes[static_cast<size_t>(kAtOnce + n)]);
    auto t = Clock::now();
    int status = request(server.port, bytes);
    if (status != 200) std::fprintf(stderr, "a real result answered %d\n", status);
    return ms(Clock::now() - t);
  };
  std::vector<double> alone, amid;
  for (int n = 0; n < kAlone; ++n) alone.push_back(oneResult(n));
  // Taken in turn by i % 4, so each goes out 2500 times. The second announces 100000 bytes and
  // sends none of them.
  const std::string refused[] = {
      "GET /../kvtfio.dat HTTP/1.1\r\nHost: b\r\nConnection: close\r\n\r\n",
      "POST /api/result HTTP/1.1\r\nHost: b\r\nConnection: close\r\nX-Vectorium-Code: " +
          server.codes[0] + "\r\nContent-Length: 100000\r\n\r\n",
      post("/api/result", "no record", server.codes[kAtOnce + kAlone]),
      post("/api/code", "CCCCC-CCCCC", ""),  // a wrong code, slowed at its address
  };
  std::atomic<int> sent{0}, refusedCount{0};
  std::vector<std::thread> noise;
  for (int t = 0; t < 32; ++t)
    noise.emplace_back([&] {
      for (int i; (i = sent++) < kRefused;)
        if (int status = request(server.port, refused[i % 4], "127.0.0.2"); status >= 400)
          ++refusedCount;
    });
  while (sent < kRefused / 10) std::this_thread::yield();
  // Begins once a tenth of the refused requests are handed out and stops when none are left, so
  // each of these results starts amid the noise. There may be fewer than kAlone of them, which is
  // why their number is printed.
  for (int n = kAlone; n < 2 * kAlone && sent < kRefused; ++n) amid.push_back(oneResult(n));
  for (std::thread& t : noise) t.join();

  ::kill(server.pid, SIGTERM);
  ::waitpid(server.pid, nullptr, 0);
  std::filesystem::remove_all(folder);

  std::printf("vectorium-class: %d results sent at once, %d taken\n", kAtOnce, taken.load());
  std::printf("  %.0f results/s; one result: median %.2f ms, 99th percentile %.2f ms\n",
              kAtOnce * 1000.0 / wall, percentile(times, 0.5), percentile(times, 0.99));
  std::printf("  the native save of the same records: median %.2f ms, 99th percentile %.2f ms\n",
              percentile(native, 0.5), percentile(native, 0.99));
  std::printf("  the server's 99th percentile over the native save's: %.1f\n",
              percentile(times, 0.99) / percentile(native, 0.99));
  const double ratio = percentile(amid, 0.5) / percentile(alone, 0.5);
  std::printf(
      "a real result among %d refused requests (%d refused): median %.2f ms "
      "(%zu sent), alone %.2f ms: %.2f times (at most 2)\n",
      kRefused, refusedCount.load(), percentile(amid, 0.5), amid.size(), percentile(alone, 0.5),
      ratio);
  // Succeeds only if every result sent at once was answered 200 and the noise at most doubled the
  // median; the ratio to the native save is printed but not judged.
  return taken == kAtOnce && ratio <= 2 ? 0 : 1;
}
