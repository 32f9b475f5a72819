#include "platform/terminal/cell_size_query.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string_view>

namespace {

// Cells outside these sizes are not believed: no font draws them.
constexpr int kMinCellWidth = 2, kMaxCellWidth = 500;
constexpr int kMinCellHeight = 4, kMaxCellHeight = 1000;

constexpr std::string_view kQuestions = "\x1b[16t\x1b[14t\x1b[c";

// "6;20;10" as three numbers; false for anything else.
bool threeNumbers(std::string_view s, int (&n)[3]) {
  int k = 0;
  n[0] = n[1] = n[2] = 0;
  bool digit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      if (n[k] > 100000) return false;
      n[k] = n[k] * 10 + (c - '0');
      digit = true;
    } else if (c == ';' && digit && k < 2) {
      ++k;
      digit = false;
    } else {
      return false;
    }
  }
  return k == 2 && digit;
}

}  // namespace

bool believableCell(const CellPixels& c) {
  return c.width >= kMinCellWidth && c.width <= kMaxCellWidth && c.height >= kMinCellHeight &&
         c.height <= kMaxCellHeight;
}

bool CellSizeAnswers::feed(const std::string& bytes) {
  std::string in = pending_ + bytes;
  pending_.clear();
  size_t i = 0;
  while (i < in.size()) {
    if (in[i] != '\x1b') {
      other_ += in[i++];
      continue;
    }
    if (i + 1 >= in.size()) {
      pending_ = in.substr(i);
      break;
    }
    if (in[i + 1] != '[') {
      other_ += in[i++];
      continue;
    }
    size_t end = i + 2;
    while (end < in.size() && in[end] >= 0x20 && in[end] <= 0x3F) ++end;
    if (end >= in.size()) {
      pending_ = in.substr(i);
      break;
    }
    if (!(in[end] >= 0x40 && in[end] <= 0x7E)) {
      // Not a sequence (Alt+[ and what came after it): an answer may follow.
      other_.append(in, i, end - i);
      i = end;
      continue;
    }
    std::string_view params(in.data() + i + 2, end - i - 2);
    char final = in[end];
    int n[3];
    if (final == 't' && threeNumbers(params, n) && (n[0] == 6 || n[0] == 4)) {
      (n[0] == 6 ? cell_ : window_) = {n[2], n[1]};
    } else if (final == 'c' && !params.empty() && params[0] == '?') {
      done_ = true;
    } else {
      other_.append(in, i, end + 1 - i);  // a key's sequence, for the key decoder
    }
    i = end + 1;
  }
  return done_;
}

CellPixels CellSizeAnswers::result(int cols, int rows) const {
  if (believableCell(cell_)) return cell_;
  if (cols > 0 && rows > 0) {
    CellPixels divided{window_.width / cols, window_.height / rows};
    if (believableCell(divided)) return divided;
  }
  return {};
}

CellPixels askCellPixels(int fd, int cols, int rows, int timeoutMs, std::string& other) {
  using Clock = std::chrono::steady_clock;
  CellSizeAnswers answers;
  std::string_view question = kQuestions;
  while (!question.empty()) {
    ssize_t w = ::write(fd, question.data(), question.size());
    if (w > 0)
      question.remove_prefix(static_cast<size_t>(w));
    else if (w < 0 && errno != EINTR && errno != EAGAIN)
      return {};
  }
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd pfd{fd, POLLIN, 0};
    int ready = poll(&pfd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[256];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    if (answers.feed(std::string(buf, static_cast<size_t>(n)))) break;
  }
  other += answers.rest();
  return answers.result(cols, rows);
}
