// The session file and what a server killed at each step of taking a result
// leaves: the same result sent again is appended once.

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/class/class_room.h"
#include "model/results_file_format.h"
#include "support/temp_dir.h"

namespace {

std::vector<uint8_t> recordOf(const char* name, uint8_t first) {
  std::vector<uint8_t> bytes;
  appendRecord(bytes,
               ResultRecord{name, 1, 4, 1, 27, {first, 4, 4, 4, static_cast<uint8_t>(8 - first)}});
  return bytes;
}

unsigned recordsIn(const std::string& path) {
  std::string bytes = readFile(path);
  auto layout =
      checkResultsFile(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  return layout ? layout->count : 0;
}

struct Room {
  ClassRoom room;
  explicit Room(const TempDir& dir) {
    room.resultsPath = (dir.path() / "kvtfio.dat").string();
    room.sessionPath = sessionPathFor(room.resultsPath);
    EXPECT_TRUE(newSession(3, "9 Б", room.session));
    EXPECT_TRUE(writeSession(room.sessionPath, room.session));
  }
  // The room as a server started anew finds it.
  void restart() {
    ClassSession read;
    ASSERT_EQ(readSession(room.sessionPath, read), SessionRead::Read);
    room.session = read;
    ASSERT_TRUE(settlePending(room));
  }
};

}  // namespace

TEST(ClassSession, ReadsBackAsWritten) {
  TempDir dir;
  Room r(dir);
  const std::string code = r.room.session.codes[1].code;
  ASSERT_EQ(checkCode(r.room, "a", code).answer, Answer::Accepted);
  ASSERT_EQ(takeResult(r.room, "a", code, recordOf("Петров", 4)).answer, Answer::Accepted);
  const std::string secret = r.room.session.secret;
  r.restart();
  const ClassSession& read = r.room.session;
  EXPECT_EQ(read.secret, secret);
  EXPECT_EQ(read.title, "9 Б");
  ASSERT_EQ(read.codes.size(), 3u);
  EXPECT_EQ(read.codes[0].state, CodeState::Waiting);
  EXPECT_EQ(read.codes[1].state, CodeState::Done);
  EXPECT_EQ(read.codes[1].record, recordOf("Петров", 4));
  EXPECT_EQ(read.codes[1].number, 1u);
  EXPECT_GT(read.codes[1].doneAt, 0);
  EXPECT_EQ(std::filesystem::status(r.room.sessionPath).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  writeFile(r.room.sessionPath, readFile(r.room.sessionPath) + "code ABCDE-FGHIJ waiting\n");
  ClassSession damaged;
  EXPECT_EQ(readSession(r.room.sessionPath, damaged), SessionRead::Damaged);
}

// Killed after the session said where the record goes, before or after the
// results file took it: either way the record is there once after the
// page sends it again.
TEST(ClassSession, AResultSentAgainAfterAKillIsAppendedOnce) {
  for (bool appended : {false, true}) {
    SCOPED_TRACE(appended ? "killed after the append" : "killed before the append");
    TempDir dir;
    Room r(dir);
    const std::string code = r.room.session.codes[0].code;
    const std::vector<uint8_t> record = recordOf("Сидорова", 3);
    // What the session file holds at the kill.
    PupilCode& c = r.room.session.codes[0];
    c.state = CodeState::Pending;
    c.record = record;
    c.number = 1;
    ASSERT_TRUE(writeSession(r.room.sessionPath, r.room.session));
    if (appended) {
      std::vector<uint8_t> file = resultsFileHeader();
      file.insert(file.end(), record.begin(), record.end());
      appendRecordCount(file, 1);
      writeFile(r.room.resultsPath, std::string(file.begin(), file.end()));
    }
    r.restart();
    EXPECT_EQ(r.room.session.codes[0].state, appended ? CodeState::Done : CodeState::UnderWay);
    Answer again = takeResult(r.room, "a", code, record).answer;
    EXPECT_EQ(again, appended ? Answer::AlreadyHeld : Answer::Accepted);
    EXPECT_EQ(recordsIn(r.room.resultsPath), 1u);
    // Another record under the spent code is refused.
    EXPECT_EQ(takeResult(r.room, "a", code, recordOf("Другой", 2)).answer, Answer::SpentCode);
    EXPECT_EQ(recordsIn(r.room.resultsPath), 1u);
  }
}

TEST(ClassSession, AnEndedSessionTakesNoCode) {
  TempDir dir;
  Room r(dir);
  ASSERT_TRUE(endSession(r.room));
  r.restart();
  EXPECT_EQ(checkCode(r.room, "a", r.room.session.codes[0].code).answer, Answer::Ended);
  EXPECT_EQ(takeResult(r.room, "a", r.room.session.codes[0].code, recordOf("X", 4)).answer,
            Answer::Ended);
  EXPECT_FALSE(std::filesystem::exists(r.room.resultsPath));
}
