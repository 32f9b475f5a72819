#pragma once
// A class's session: its codes, what became of each, the counsellor's
// secret. Kept in a file beside the results file, replaced whole through a
// synced temporary file at every change, so the server goes on after a
// crash or a reboot with the same codes, and a result it has taken is never
// taken twice.

#include <cstdint>
#include <string>
#include <vector>

enum class CodeState {
  Waiting,   // not yet typed in
  UnderWay,  // typed in, no result yet
  Pending,   // a result about to be appended as record `number`: whether it was
             // is read from the results file
  Done,      // its result is in the results file
};

struct PupilCode {
  std::string code;
  CodeState state = CodeState::Waiting;
  std::vector<uint8_t> record;  // Pending, Done: the record's bytes
  unsigned number = 0;          // Pending, Done: its number in the results file
  int64_t doneAt = 0;           // Pending, Done: when it came, in seconds since the epoch
};

struct ClassSession {
  std::string secret;  // the counsellor's page's address holds it
  std::string title;   // UTF-8
  int64_t startedAt = 0;
  bool ended = false;
  std::vector<PupilCode> codes;
};

// The session file of a results file: its name with ".class" after it.
std::string sessionPathFor(const std::string& resultsPath);

enum class SessionRead { Read, Missing, Damaged, Failed };
// The session in the file at path; errno says why on Failed.
SessionRead readSession(const std::string& path, ClassSession& session);

// Replaces the file by session, readable by its owner only (it holds the
// secret and the pupils' records); false, with errno, when it could not.
bool writeSession(const std::string& path, const ClassSession& session);

// A new session of count codes; false when the random source fails.
bool newSession(size_t count, const std::string& title, ClassSession& session);
