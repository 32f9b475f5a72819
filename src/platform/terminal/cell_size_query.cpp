/*
 * Asks a terminal for its cell size and image support, and sorts the replies from whatever else
 * arrives on the same descriptor. askTerminal() writes the questions, then reads until the device
 * attributes arrive, time runs out or reading fails. CellSizeAnswers parses the bytes in feed(),
 * holding an incomplete sequence in pending_ for the next call and putting what is no answer in
 * other_. result() prefers the reported cell size to one divided out of the window's.
 */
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

constexpr std::string_view kCellSizeQuestions = "\x1b[16t\x1b[14t";
// A one-pixel image queried, never stored or shown: kitty answers with its
// id, "OK" or an error.
constexpr std::string_view kKittyQuestion = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kKittyAnswer = "Gi=31;";
constexpr std::string_view kAttributesQuestion = "\x1b[c";

// A string longer than this with no end is keys typed, not an answer.
constexpr size_t kLongestAnswer = 256;

// "?62;4;22": whether attribute 4, sixel graphics, is among them.
bool namesSixel(std::string_view attributes) {
  // Drops the leading '?', so the string must not be empty. Whole fields are compared, so "64"
  // does not count as 4.
  attributes.remove_prefix(1);
  while (!attributes.empty()) {
    size_t semicolon = attributes.find(';');
    if (attributes.substr(0, semicolon) == "4") return true;
    if (semicolon == std::string_view::npos) break;
    attributes.remove_prefix(semicolon + 1);
  }
  return false;
}

// "6;20;10" as three numbers; false for anything else.
bool threeNumbers(std::string_view s, int (&n)[3]) {
  int k = 0;
  n[0] = n[1] = n[2] = 0;
  bool digit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      // Checked before the multiplication, so a number reaches at most 1000009 and cannot
      // overflow.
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
  // Each of the three fields needs a digit: "6;20", "6;;10" and "6;20;" all fail.
  return k == 2 && digit;
}

}  // namespace

bool believableCell(const CellPixels& c) {
  return c.width >= kMinCellWidth && c.width <= kMaxCellWidth && c.height >= kMinCellHeight &&
         c.height <= kMaxCellHeight;
}

bool CellSizeAnswers::feed(const std::string& bytes) {
  // A sequence split between reads is parsed again from its ESC: ESC [6;2 and then 0;10t join into
  // one answer.
  std::string in = pending_ + bytes;
  pending_.clear();
  size_t i = 0;
  while (i < in.size()) {
    if (in[i] != '\x1b') {
      other_ += in[i++];
      continue;
    }
    if (i + 1 >= in.size()) {
      // A lone ESC may be a sequence cut by the read or the Esc key; it waits here, and rest()
      // hands it over if nothing follows.
      pending_ = in.substr(i);
      break;
    }
    if (in[i + 1] == '_') {
      size_t next = takeString(in, i);
      if (next == std::string::npos) {
        pending_ = in.substr(i);
        break;
      }
      i = next;
      continue;
    }
    if (in[i + 1] != '[') {
      // Only the ESC is passed on; the byte after it is looked at afresh, as it may be the ESC of
      // an answer.
      other_ += in[i++];
      continue;
    }
    // Parameter and intermediate bytes are 0x20-0x3F; the first byte beyond them should be the
    // final one, 0x40-0x7E.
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
    // Height comes before width: 6;20;10 is a cell 10 wide and 20 high. A leading 4 reports the
    // text area instead.
    if (final == 't' && threeNumbers(params, n) && (n[0] == 6 || n[0] == 4)) {
      (n[0] == 6 ? cell_ : window_) = {n[2], n[1]};
    } else if (final == 'c' && !params.empty() && params[0] == '?') {
      sixel_ = namesSixel(params);
      // The loop goes on, so keys that came in the same read after this answer still reach other_.
      done_ = true;
    } else {
      other_.append(in, i, end + 1 - i);  // a key's sequence, for the key decoder
    }
    i = end + 1;
  }
  return done_;
}

// Returns npos while the string's end may still come, otherwise an index at least two past i, so
// feed() moves forward.
size_t CellSizeAnswers::takeString(const std::string& in, size_t i) {
  size_t end = in.find('\x1b', i + 2);
  // An ESC as the very last byte also counts as cut, since the backslash that would complete the
  // terminator may be in the next read.
  bool cut = end == std::string::npos || end + 1 >= in.size();
  if (cut && in.size() - i <= kLongestAnswer) return std::string::npos;
  if (cut || in[end + 1] != '\\') {
    other_.append(in, i, 2);  // Alt+_ and what came after it
    // Only the two opening bytes are given up, so an answer further on is still found by feed().
    return i + 2;
  }
  std::string_view body(in.data() + i + 2, end - i - 2);
  if (body.starts_with(kKittyAnswer))
    kitty_ = body.substr(kKittyAnswer.size()) == "OK";
  else
    other_.append(in, i, end + 2 - i);
  return end + 2;
}

CellPixels CellSizeAnswers::result(int cols, int rows) const {
  if (believableCell(cell_)) return cell_;
  if (cols > 0 && rows > 0) {
    // A text area of 800 by 480 pixels over 80 columns and 24 rows gives 10 by 20. Without a
    // window answer this is 0 by 0, which is not believed.
    CellPixels divided{window_.width / cols, window_.height / rows};
    if (believableCell(divided)) return divided;
  }
  return {};
}

TerminalAnswers askTerminal(int fd, TerminalQuestions questions, int cols, int rows, int timeoutMs,
                            std::string& other) {
  using Clock = std::chrono::steady_clock;
  CellSizeAnswers answers;
  std::string asked;
  if (questions.cellSize) asked += kCellSizeQuestions;
  if (questions.imageKinds) asked += kKittyQuestion;
  asked += kAttributesQuestion;
  std::string_view question = asked;
  // A short write goes on with the remainder, and EINTR and EAGAIN try again. Another error
  // returns empty answers and leaves other untouched.
  while (!question.empty()) {
    ssize_t w = ::write(fd, question.data(), question.size());
    if (w > 0)
      question.remove_prefix(static_cast<size_t>(w));
    else if (w < 0 && errno != EINTR && errno != EAGAIN)
      return {};
  }
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Rounded up, so that 0.4 ms left is a wait of 1 ms and not taken for the deadline.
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
  // Also done after a timeout, so that typed keys and a sequence cut short are not lost.
  other += answers.rest();
  return {answers.result(cols, rows), answers.kitty(), answers.sixel()};
}
