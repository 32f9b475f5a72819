/*
 * Moves pupil codes through Waiting, UnderWay, Pending and Done, and answers requests from that
 * state. checkCode and takeResult both go through liveCode, which applies the brake and finds the
 * code; takeResult then checks the record, notes it as Pending in the session file and appends it
 * to the results file. settlePending decides from the results file what became of codes left
 * Pending. The public functions that take a ClassRoom hold its mutex for their whole run, file
 * writes included.
 */
#include "cli/class/class_room.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "cli/class/access_codes.h"
#include "cli/results/diagnosis_text.h"
#include "model/append_result_record.h"
#include "model/results_file_diagnosis.h"
#include "model/results_file_format.h"
#include "platform/files/system_error_text.h"

namespace {

PupilCode* findCode(ClassSession& session, const std::string& code) {
  for (PupilCode& c : session.codes)
    if (c.code == code) return &c;
  return nullptr;
}

bool sameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// The record numbered number (from 1) of a sound file, empty for none.
std::span<const uint8_t> recordBytes(std::span<const uint8_t> file, const ResultsFileLayout& layout,
                                     unsigned number) {
  if (number == 0 || number > layout.count) return {};
  return recordBytesAt(file, layout, number - 1);
}

// The text describes errno as it stands now, so nothing that may change it belongs between the
// failure and this call.
Outcome notWritten(const std::string& what) {
  return {Answer::NotWritten, 0, what + systemErrorText(errno)};
}

// The code the request names, or the answer that refuses it; wrong codes
// spend the address's tries.
PupilCode* liveCode(ClassRoom& room, const std::string& address, const std::string& typed,
                    Outcome& refused) {
  // The caller holds room.mutex, and the pointer returned leads into session.codes, so it is good
  // only under that lock. The brake comes before the lookup: while an address waits, even a right
  // code is refused.
  if (int wait = room.brake.waitFor(address)) {
    refused = {Answer::Braked, wait, ""};
    return nullptr;
  }
  PupilCode* code = findCode(room.session, normalizedCode(typed));
  if (!code) {
    room.brake.wrong(address);
    refused = {Answer::WrongCode};
    return nullptr;
  }
  // This comes after the lookup, so an unknown code still costs a try once the session has ended.
  if (room.session.ended) {
    refused = {Answer::Ended};
    return nullptr;
  }
  return code;
}

}  // namespace

std::string recordFault(std::span<const uint8_t> record) {
  auto nul = std::find(record.begin(), record.end(), 0);
  if (nul == record.end()) return "нет имени с нулём в конце";
  const size_t nameLength = static_cast<size_t>(nul - record.begin());
  if (nameLength > kPersonNameLength) return "имя длиннее поля";
  if (record.size() != nameLength + 1 + kRecordFixedBytes) return "длина записи не та";
  // The record is wrapped in a results file of its own, header, record and a count of 1, so the
  // checks for whole files can judge it. The length was checked first: a name of 5 bytes needs 5 +
  // 1 + kRecordFixedBytes.
  std::vector<uint8_t> file = resultsFileHeader();
  const size_t offset = file.size();
  file.insert(file.end(), record.begin(), record.end());
  appendRecordCount(file, 1);
  if (!checkResultsFile(file)) return "запись не читается";
  const RecordFault fault = recordFlaw(file, offset);
  if (fault.flaw != RecordFlaw::None) return recordFaultText(fault);
  const ResultRecord r = recordAt(file, offset);
  if (r.day > 31 || r.month > 12 || r.year > 99) return "неверная дата";
  return "";
}

unsigned recordNumberIn(std::span<const uint8_t> file, std::span<const uint8_t> record,
                        unsigned number) {
  auto layout = checkResultsFile(file);
  if (!layout) return 0;
  // The expected number is tried first because equal records may stand in several places: with
  // copies at 2 and 5 and number 5, the answer is 5, not 2.
  if (sameBytes(recordBytes(file, *layout, number), record)) return number;
  for (unsigned n = 1; n <= layout->count; ++n)
    if (sameBytes(recordBytes(file, *layout, n), record)) return n;
  return 0;
}

bool settlePending(ClassRoom& room) {
  std::lock_guard lock(room.mutex);
  bool changed = false;
  for (PupilCode& code : room.session.codes) {
    if (code.state != CodeState::Pending) continue;
    SaveFailure why;
    // Under the folder's lock, so no save is half way while the file is read.
    appendRecordBytes(
        room.resultsPath, code.record, LockWait::AsLongAsItTakes,
        [&code](std::span<const uint8_t> file, unsigned) {
          // A match at another number counts as held too. The callback returns false either way,
          // so this call appends nothing and serves only to look at the file under its lock.
          bool held = recordNumberIn(file, code.record, code.number) != 0;
          code.state = held ? CodeState::Done : CodeState::UnderWay;
          if (held) code.doneAt = static_cast<int64_t>(std::time(nullptr));
          if (!held) code.record.clear();
          return false;
        },
        &why);
    changed = true;
  }
  return !changed || writeSession(room.sessionPath, room.session);
}

Outcome checkCode(ClassRoom& room, const std::string& address, const std::string& typed) {
  std::lock_guard lock(room.mutex);
  Outcome refused{};
  PupilCode* code = liveCode(room, address, typed, refused);
  if (!code) return refused;
  if (code->state == CodeState::Done) return {Answer::SpentCode};
  // Only the first check of a code writes the session file. A code already UnderWay or Pending is
  // accepted again as it is, and a failed write puts Waiting back so that memory does not run
  // ahead of the file.
  if (code->state == CodeState::Waiting) {
    code->state = CodeState::UnderWay;
    if (!writeSession(room.sessionPath, room.session)) {
      code->state = CodeState::Waiting;
      return notWritten("не записан файл сеанса: ");
    }
  }
  return {Answer::Accepted};
}

Outcome takeResult(ClassRoom& room, const std::string& address, const std::string& typed,
                   std::span<const uint8_t> record) {
  std::lock_guard lock(room.mutex);
  Outcome refused{};
  PupilCode* code = liveCode(room, address, typed, refused);
  if (!code) return refused;
  // A page that missed the first answer sends the same bytes again, and must hear that they are
  // held rather than have them appended twice.
  if (code->state == CodeState::Done)
    return sameBytes(code->record, record) ? Outcome{Answer::AlreadyHeld}
                                           : Outcome{Answer::SpentCode};
  std::string fault = recordFault(record);
  if (!fault.empty()) return {Answer::NotRecord, 0, fault};

  // The session says where the record goes before the results file takes it,
  // so a server killed in between finds out at its next start which it was.
  bool sessionWritten = true;
  SaveFailure why;
  Appended appended = appendRecordBytes(
      room.resultsPath, record, LockWait::AFewSeconds,
      [&](std::span<const uint8_t> file, unsigned number) {
        if (code->state == CodeState::Pending && sameBytes(code->record, record) &&
            recordNumberIn(file, record, code->number) == code->number)
          return false;  // appended before the server was killed
        // The old state is kept so that a failed session write can be undone; returning false then
        // stops the append. If the append itself fails later, the code stays Pending and the next
        // send comes through here again.
        PupilCode was = *code;
        code->state = CodeState::Pending;
        code->record.assign(record.begin(), record.end());
        code->number = number;
        code->doneAt = static_cast<int64_t>(std::time(nullptr));
        sessionWritten = writeSession(room.sessionPath, room.session);
        if (!sessionWritten) *code = was;
        return sessionWritten;
      },
      &why);
  // This is tested before appended, so that the message names the session file and not the results
  // file.
  if (!sessionWritten) return notWritten("не записан файл сеанса: ");
  if (appended == Appended::No) {
    if (why == SaveFailure::FolderBusy)
      return {Answer::NotWritten, 0, "файл результатов занят другой программой"};
    if (why == SaveFailure::FileFull)
      return {Answer::NotWritten, 0, "в файле результатов уже 65535 записей"};
    return notWritten("файл результатов не записан: ");
  }
  // Not written again now: the session file's Pending is settled from the
  // results file at the next start, and the next change writes Done anyway.
  code->state = CodeState::Done;
  return {Answer::Accepted, 0, "", code->number};
}

bool endSession(ClassRoom& room) {
  std::lock_guard lock(room.mutex);
  // The flag stays set even when the write fails, so codes are refused from now on in this
  // process.
  room.session.ended = true;
  return writeSession(room.sessionPath, room.session);
}
