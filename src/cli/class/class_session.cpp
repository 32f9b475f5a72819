/*
 * Turns a class's session into lines of text and back, and keeps that text in one file. Reading
 * checks the first line as a format mark, then takes lines of a key word and its values in
 * whatever order they come, and refuses the file at the first line it cannot parse. Writing
 * composes the whole text in memory before the file is replaced. The title and the records go as
 * hex, so no space or newline in them can split a line. stateWord and parseCode share their words
 * and must change together.
 */
#include "cli/class/class_session.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <sstream>

#include "cli/class/access_codes.h"
#include "platform/files/file_place.h"
#include "platform/files/posix_file.h"

namespace {

constexpr const char* kFirstLine = "vectorium-class 1";
// A session file larger than any session is not one.
constexpr size_t kMaxSessionFileSize = 4 << 20;

const char* stateWord(CodeState state) {
  switch (state) {
    case CodeState::Waiting:
      return "waiting";
    case CodeState::UnderWay:
      return "underway";
    case CodeState::Pending:
      return "pending";
    case CodeState::Done:
      return "done";
  }
  return "waiting";
}

// Two lowercase digits a byte, high half first: the byte 79 becomes "4f". Empty input becomes "-",
// as an empty word would leave the reader's >> nothing to take. The unsigned loop variable keeps
// bytes above 127 from giving a negative index.
std::string hexOf(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out.empty() ? "-" : out;
}

// The inverse of hexOf: "4f" gives 4 * 16 + 15 = 79. Uppercase digits and odd lengths are refused;
// on a refusal midway out holds the bytes decoded so far.
bool bytesOf(const std::string& hex, std::string& out) {
  out.clear();
  if (hex == "-") return true;
  if (hex.size() % 2) return false;
  auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// Takes the rest of a line whose key word has been read. A code that normalizedCode would change
// is refused.
bool parseCode(std::istringstream& line, PupilCode& code) {
  std::string state, record;
  if (!(line >> code.code >> state) || normalizedCode(code.code) != code.code) return false;
  if (state == "waiting") {
    code.state = CodeState::Waiting;
  } else if (state == "underway") {
    code.state = CodeState::UnderWay;
  } else if (state == "pending" || state == "done") {
    code.state = state == "done" ? CodeState::Done : CodeState::Pending;
    if (!(line >> code.number >> code.doneAt >> record)) return false;
    std::string bytes;
    // The "-" of an empty record decodes without error, so emptiness is tested apart: a pending or
    // done code must carry its record.
    if (!bytesOf(record, bytes) || bytes.empty()) return false;
    code.record.assign(bytes.begin(), bytes.end());
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string sessionPathFor(const std::string& resultsPath) {
  return resultsPath + ".class";
}

SessionRead readSession(const std::string& path, ClassSession& session) {
  Fd file = openRegularFile(AT_FDCWD, path.c_str());
  // Only an absent file is Missing. One that is there but cannot be opened must not look absent,
  // or openSession would write a new session in its place.
  if (!file.ok()) return errno == ENOENT ? SessionRead::Missing : SessionRead::Failed;
  std::vector<uint8_t> bytes;
  // One byte past the limit is asked for, so that a file too long can be told from one of exactly
  // the limit.
  if (!readWhole(file.get(), bytes, kMaxSessionFileSize + 1)) return SessionRead::Failed;
  if (bytes.size() > kMaxSessionFileSize) return SessionRead::Damaged;
  std::istringstream text(std::string(bytes.begin(), bytes.end()));
  std::string line;
  if (!std::getline(text, line) || line != kFirstLine) return SessionRead::Damaged;
  // Codes are appended below, so the old contents go first. A later Damaged leaves session half
  // filled: use it only after Read.
  session = ClassSession{};
  while (std::getline(text, line)) {
    std::istringstream words(line);
    std::string key, value;
    words >> key;
    if (key == "code") {
      PupilCode code;
      if (!parseCode(words, code)) return SessionRead::Damaged;
      session.codes.push_back(code);
    } else if (key == "secret") {
      if (!(words >> session.secret) || session.secret.size() != 32) return SessionRead::Damaged;
    } else if (key == "title") {
      if (!(words >> value) || !bytesOf(value, session.title)) return SessionRead::Damaged;
    } else if (key == "started") {
      if (!(words >> session.startedAt)) return SessionRead::Damaged;
    } else if (key == "ended") {
      session.ended = true;
    } else if (!key.empty()) {
      return SessionRead::Damaged;
    }
  }
  // The title and the start may be absent and keep their defaults; without a secret or a single
  // code there is no session to go on with.
  return session.secret.empty() || session.codes.empty() ? SessionRead::Damaged : SessionRead::Read;
}

bool writeSession(const std::string& path, const ClassSession& session) {
  std::ostringstream text;
  text << kFirstLine << "\nsecret " << session.secret << "\ntitle " << hexOf(session.title)
       << "\nstarted " << session.startedAt << "\n";
  if (session.ended) text << "ended\n";
  for (const PupilCode& code : session.codes) {
    text << "code " << code.code << ' ' << stateWord(code.state);
    // Only these two states have the three further fields, the same two for which parseCode
    // expects them.
    if (code.state == CodeState::Pending || code.state == CodeState::Done) {
      text << ' ' << code.number << ' ' << code.doneAt << ' '
           << hexOf(std::string(code.record.begin(), code.record.end()));
    }
    text << '\n';
  }
  const std::string bytes = text.str();
  const FilePlace place = placeOf(path);
  Fd dir(::open(place.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return false;
  return replaceFile(dir.get(), place.name.c_str(),
                     std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                     0600) != Replaced::No;
}

// session is cleared before anything can fail, so after false it holds no codes.
bool newSession(size_t count, const std::string& title, ClassSession& session) {
  session = ClassSession{};
  session.secret = makeSecret();
  std::vector<std::string> codes = makeAccessCodes(count);
  if (session.secret.empty() || codes.empty()) return false;
  session.title = title;
  session.startedAt = static_cast<int64_t>(std::time(nullptr));
  for (std::string& code : codes) session.codes.push_back({std::move(code)});
  return true;
}
