#pragma once
// The class's codes and results behind the server: what each request about
// a code does, under one lock, with every change in the session file before
// its answer, and every result appended to the results file exactly once.

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "cli/class/class_session.h"
#include "cli/class/wrong_code_brake.h"

enum class Answer {
  Accepted,     // the code is live / the result is in the results file
  AlreadyHeld,  // the same result, taken before
  WrongCode,
  SpentCode,   // its result is saved (another one than this)
  Ended,       // the session is over
  Braked,      // too many wrong codes from this address
  NotRecord,   // the body is no record the program saves
  NotWritten,  // the results file or the session file could not be written
};

struct Outcome {
  Answer answer;
  int waitSeconds = 0;  // Braked
  std::string why;      // NotRecord, NotWritten: in Russian
  unsigned number = 0;  // a result Accepted: its record's number in the results file
};

struct ClassRoom {
  std::string resultsPath;
  std::string sessionPath;
  ClassSession session;
  WrongCodeBrake brake;
  std::mutex mutex;
};

// Settles the results that a server killed while appending left Pending:
// Done when the results file holds the record under its number, UnderWay
// (the page sends it again) when not.
bool settlePending(ClassRoom& room);

// A code typed on a page from address: live, wrong, spent or braked. A
// live code becomes UnderWay.
Outcome checkCode(ClassRoom& room, const std::string& address, const std::string& typed);

// A result sent under a code, as its record's bytes.
Outcome takeResult(ClassRoom& room, const std::string& address, const std::string& typed,
                   std::span<const uint8_t> record);

// Ends the session: its codes no longer work.
bool endSession(ClassRoom& room);

// Why bytes are not one record as the program saves it, or "" when they are.
std::string recordFault(std::span<const uint8_t> record);

// Where the results file holds record (numbers from 1), 0 for nowhere: at
// number when it is there, else its first place.
unsigned recordNumberIn(std::span<const uint8_t> file, std::span<const uint8_t> record,
                        unsigned number);
