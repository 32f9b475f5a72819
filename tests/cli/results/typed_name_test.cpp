// A person is found by the name as the operator typed it, though the program
// stored it in its own spelling (Latin look-alikes made Cyrillic, each word
// with a capital): the results are written here by the program's own code.

#include <gtest/gtest.h>

#include <algorithm>

#include "cli/results/tool_run.h"
#include "model/append_result_record.h"
#include "model/person_name.h"
#include "model/test_record.h"
#include "platform/text/cp866.h"
#include "support/temp_dir.h"

namespace {

// Saves a result for the name as typed (CP866), the way Опрос and Запись do.
void saveTyped(const std::string& typed) {
  CurrentTest.personName = typed;
  normalizeName();
  CurrentTest.sex = 1;
  CurrentTest.testDate = {26, 25, 12};
  CurrentTest.scores = {3, 5, 8, 2, 0};
  ASSERT_TRUE(appendResultRecord());
}

TEST(TypedNameTest, ListAndEraseFindTheNameAsTyped) {
  TempDir dir;
  saveTyped("Sidorov");
  saveTyped("Петров"_cp866);
  ASSERT_NE(*CurrentTest.personName, "Sidorov") << "the program keeps typed names as they are";
  const std::string before = readFile("kvtfio.dat");

  ToolRun list = runTool(dir.path(), {"list", "--grep", "Sidorov"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_NE(list.out.find("1  "), std::string::npos) << list.out;
  EXPECT_EQ(list.out.find("Петров"), std::string::npos) << list.out;
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 1) << list.out;

  ToolRun listed = runTool(dir.path(), {"erase", "--name", "Sidorov"});
  EXPECT_EQ(listed.exitCode, 1);
  EXPECT_NE(listed.err.find("добавьте --yes"), std::string::npos) << listed.err;
  EXPECT_EQ(readFile("kvtfio.dat"), before);

  ToolRun erased = runTool(dir.path(), {"erase", "--name", "Sidorov", "--yes"});
  EXPECT_EQ(erased.exitCode, 0) << erased.err;
  EXPECT_EQ(erased.out.find("Петров"), std::string::npos) << erased.out;
  EXPECT_EQ(runTool(dir.path(), {"list"}).out.find("Sid"), std::string::npos);
  EXPECT_NE(runTool(dir.path(), {"list"}).out.find("Петров"), std::string::npos);
}

}  // namespace
