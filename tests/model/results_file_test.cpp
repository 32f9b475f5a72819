/*
 * Saves results with appendResultRecord and compares the file it leaves byte by byte, then gives
 * whole and damaged files to checkResultsFile. The layout expected is a 59-byte header, records of
 * a name, a NUL and nine fixed bytes, and a two-byte count with its low byte first. Saves take
 * their data from the global CurrentTest, which setResult fills beforehand. File names are
 * relative, so the fixture's TempDir has to be the working directory while a test runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/append_result_record.h"
#include "model/results_file_format.h"
#include "model/test_record.h"
#include "support/temp_dir.h"

namespace {

// Built one byte at a time so that zeros are kept; a string made from a C literal would end at the
// first NUL.
std::string bytes(std::initializer_list<int> b) {
  std::string s;
  for (int x : b) s += static_cast<char>(x);
  return s;
}

// Resets first so that nothing of an earlier result is left in the global. Date takes the year
// first, while the stored record has it last of the three date bytes.
void setResult(const std::string& name, std::array<uint8_t, 5> scores, int16_t year = 95) {
  resetCurrentTest();
  CurrentTest.personName = name;
  CurrentTest.sex = 1;
  CurrentTest.testDate = Date{year, 5, 6};
  CurrentTest.scores = scores;
  CurrentTest.status = ResultStatus::Unsaved;
}

std::vector<uint8_t> asBytes(const std::string& s) {
  return {s.begin(), s.end()};
}

class ResultsFileTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(ResultsFileTest, FirstSaveMakesTheHeaderTheRecordAndTheCount) {
  setResult("\x9F\xAD", {3, 5, 8, 2, 0});
  ASSERT_TRUE(appendResultRecord());
  std::string file = readFile(kResultsFileName);
  // 59 bytes of header, 2 + 1 + 9 of record and 2 of count make 73.
  ASSERT_EQ(file.size(), 73u);
  // Each '\0' is added as a char of its own, because a NUL inside a literal would cut the string
  // there. Five texts with their NULs take 57 bytes, and the bytes 05 and 08 around them make 59.
  std::string header = bytes({0x05}) + "\x8F\xE0\xA8\xE0\xAE\xA4\xA0" + '\0' +
                       "\x92\xA5\xE5\xAD\xA8\xAA\xA0" + '\0' + "\x97\xA5\xAB\xAE\xA2\xA5\xAA" +
                       '\0' + "\x87\xAD\xA0\xAA\xAE\xA2\xA0\xEF \xE1\xA8\xE1\xE2\xA5\xAC\xA0" +
                       '\0' + "\x95\xE3\xA4\xAE\xA6\xA5\xE1\xE2. \xAE\xA1\xE0\xA0\xA7" + '\0' +
                       bytes({0x08});
  EXPECT_EQ(file.substr(0, 59), header);
  // The name and its NUL, the sex, then 5, 6 and 95 (0x5F) of the date, then the five scores.
  EXPECT_EQ(file.substr(59, 12),
            bytes({0x9F, 0xAD, 0x00, 0x01, 0x05, 0x06, 0x5F, 0x03, 0x05, 0x08, 0x02, 0x00}));
  EXPECT_EQ(file.substr(71), bytes({0x01, 0x00}));
}

TEST_F(ResultsFileTest, LaterSavesGrowByTheRecordAndCountOn) {
  setResult("\x9F\xAD", {3, 5, 8, 2, 0});
  ASSERT_TRUE(appendResultRecord());
  setResult("\x8F\xA5\xE2\xE0\xAE", {4, 4, 4, 4, 4});  // five characters
  ASSERT_TRUE(appendResultRecord());
  std::string file = readFile(kResultsFileName);
  // The second record takes 5 + 1 + 9 = 15 bytes. The count does not add to the growth, since the
  // new record starts where the old count stood, at 59 + 12 = 71.
  EXPECT_EQ(file.size(), 73u + 15u);
  EXPECT_EQ(file.substr(file.size() - 2), bytes({0x02, 0x00}));
  EXPECT_EQ(file.substr(71, 5), "\x8F\xA5\xE2\xE0\xAE");  // over the old count

  // Another 254 saves of the same result bring the count to 256, the first value that needs the
  // high byte: 00 01 in the file.
  for (int i = 3; i <= 256; ++i) ASSERT_TRUE(appendResultRecord());
  file = readFile(kResultsFileName);
  EXPECT_EQ(file.substr(file.size() - 2), bytes({0x00, 0x01}));
  auto layout = checkResultsFile(asBytes(file));
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->count, 256u);
}

TEST_F(ResultsFileTest, NamesAreStoredExactlyAndTwiceIfSavedTwice) {
  for (int i = 0; i < 2; ++i) {
    setResult(" Ivan\x8F", {1, 2, 3, 4, 8}, 2026 % 100);
    ASSERT_TRUE(appendResultRecord());
  }
  std::string file = readFile(kResultsFileName);
  // The leading blank and the byte above 0x7F have to come through unchanged, and a second save of
  // an equal result adds a second record instead of replacing the first.
  std::string record = std::string(" Ivan\x8F") + '\0' + bytes({1, 5, 6, 26, 1, 2, 3, 4, 8});
  EXPECT_EQ(file.substr(59, 2 * record.size()), record + record);
}

TEST_F(ResultsFileTest, StructureCheck) {
  // Filler in place of the real header: the valid cases below pass with it, so the structure check
  // does not depend on the header's text.
  const std::string header = std::string(59, 'h');
  const std::string rec = std::string("ab") + '\0' + std::string(9, '\x01');
  struct Case {
    const char* name;
    std::string file;
    bool valid;
  };
  // A file is valid only if walking the records ends exactly at the count and the number walked
  // equals it. The smallest one here has an empty name: 59 + 1 + 9 + 2 = 71 bytes. In the case
  // without a NUL, the zero in the count's high byte must not be taken for the end of the name.
  const Case cases[] = {
      {"one record", header + rec + bytes({1, 0}), true},
      {"two records", header + rec + rec + bytes({2, 0}), true},
      {"an empty name from another writer", header + '\0' + std::string(9, 'x') + bytes({1, 0}),
       true},
      {"shorter than a header and a count", std::string(60, 'x'), false},
      {"header and count only", header + bytes({0, 0}), false},
      {"count of 0 with a record", header + rec + bytes({0, 0}), false},
      {"count larger than the records", header + rec + bytes({2, 0}), false},
      {"count smaller than the records", header + rec + rec + bytes({1, 0}), false},
      {"name without its NUL", header + std::string(12, 'n') + bytes({1, 0}), false},
      {"record cut short", header + rec.substr(0, 8) + bytes({1, 0}), false},
      {"huge count", header + rec + bytes({0xFF, 0xFF}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checkResultsFile(asBytes(c.file)).has_value(), c.valid);
  }
}

TEST_F(ResultsFileTest, ADamagedOrFullFileIsNeverExtended) {
  setResult("\x9F\xAD", {3, 5, 8, 2, 0});
  struct Case {
    const char* name;
    std::string file;
  };
  // The shortest possible records, an empty name and nine bytes, keep the full file small. Its
  // count is already FF FF, so one more record could not be counted in two bytes.
  std::string full = std::string(59, 'h');
  for (unsigned i = 0; i < kMaxRecordCount; ++i) full += std::string(1, '\0') + std::string(9, 1);
  full += bytes({0xFF, 0xFF});
  const Case cases[] = {
      {"foreign text", "just some text file, not results\n"},
      {"wrong count", std::string(59, 'h') + "ab" + '\0' + std::string(9, 1) + bytes({5, 0})},
      {"65535 records", full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(kResultsFileName, c.file);
    EXPECT_FALSE(appendResultRecord());
    EXPECT_EQ(readFile(kResultsFileName), c.file);
  }
  // A refused save must not leave a temporary file either, so the results file is the only entry
  // allowed.
  for (auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), kResultsFileName) << "stray file left behind";
}

// The folder is the user's: files with names much like the writer's own
// temporary files stay byte for byte over saves, and only a temporary file
// of the writer's own shape, left by a killed save, is cleared away.
TEST_F(ResultsFileTest, SavesLeaveTheUsersOwnFilesAlone) {
  // Each name misses the temporary shape, .kvtfio.dat. plus six letters or digits plus .saving, in
  // some way: no leading dot, five or seven characters, a hyphen among the six, or something after
  // .saving.
  const std::vector<std::string> users = {
      "kvtfio.dat.backup",         "kvtfio.dat.old001",        "kvtfio.dat.2024q1",
      "kvtfio.dat.XXXXXX",         ".kvtfio.dat.backup",       ".kvtfio.dat.old001.saving.1",
      ".kvtfio.dat.abc-12.saving", ".kvtfio.dat.abcde.saving", "kvtfio.dat.abcdef.saving",
      ".kvtfio.dat.unsaved.saving"};
  for (const std::string& name : users) writeFile(name, "user's own " + name);
  writeFile(".kvtfio.dat.Ab3dE9.saving", "left by a killed save");

  setResult("\x9F\xAD", {3, 5, 8, 2, 0});
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(appendResultRecord());

  EXPECT_FALSE(std::filesystem::exists(".kvtfio.dat.Ab3dE9.saving"));
  for (const std::string& name : users) EXPECT_EQ(readFile(name), "user's own " + name) << name;
  EXPECT_EQ(checkResultsFile(asBytes(readFile(kResultsFileName)))->count, 3u);
}

// A results file kept elsewhere through a symbolic link (a shared folder):
// each save goes into the file the link points to, the link stays a link.
TEST_F(ResultsFileTest, ASaveThroughALinkGoesIntoTheFileItPointsTo) {
  namespace fs = std::filesystem;
  fs::create_directory("shared");
  // The link is made before its target exists, so the first save has to create the file through it
  // and the second has to extend that file. The target is relative to the link's own folder.
  fs::create_symlink("shared/results.dat", kResultsFileName);
  setResult("\x9F\xAD", {3, 5, 8, 2, 0});
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(appendResultRecord());
  EXPECT_TRUE(fs::is_symlink(kResultsFileName));
  EXPECT_EQ(checkResultsFile(asBytes(readFile("shared/results.dat")))->count, 2u);
  // The listing must hold the one file, so no temporary file may stay behind in the folder the
  // link points to.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator("shared"), fs::directory_iterator()),
            std::vector<fs::path>{"shared/results.dat"});
}

}  // namespace
