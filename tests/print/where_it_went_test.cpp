// After a job, the hint line says where it went: in place of the menu's hint,
// from its fourth column, the home folder as ~ and a path too long by its end;
// and only this job's destination is said.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/keyboard/keys.h"
#include "platform/printer/printer.h"
#include "platform/text/cp866.h"
#include "print/print_fixture.h"
#include "print/print_results.h"
#include "print/scripted_printer.h"

namespace {

using std::string;

class WhereItWentTest : public PrintFixture {
 protected:
  void SetUp() override {
    PrintFixture::SetUp();
    const char* home = std::getenv("HOME");
    oldHome_ = home ? home : "";
    setenv("HOME", (dir.path() / "home").c_str(), 1);
  }
  void TearDown() override {
    setenv("HOME", oldHome_.c_str(), 1);
    PrintFixture::TearDown();
  }
  // Печатать толкователь, to the end of the hint.
  void printText() {
    restart({keys::Down, keys::Enter});
    printResults();
  }

 private:
  string oldHome_;
};

TEST_F(WhereItWentTest, TheHintLineSaysThePathInPlaceOfTheMenusHint) {
  const string top = dir.path().string();
  const string deep = "/" + string(40, 'd') + "/" + string(40, 'e') + "/lpt1.prn";
  struct Case {
    string dest;
    string said;  // from column 4 of row 24
  } cases[] = {
      {top + "/home/lpt1.prn", "Напечатано: ~/lpt1.prn"},
      // A folder whose name only begins with the home folder's is not in it.
      {top + "/homework/lpt1.prn", "Напечатано: " + top + "/homework/lpt1.prn"},
      // 74 characters at most: the end, after "...".
      {top + "/home" + deep, "..." + deep.substr(deep.size() - 71)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest);
    std::filesystem::create_directories(std::filesystem::path(c.dest).parent_path());
    installPrinterSink(openPrinterSink(c.dest));
    printText();
    EXPECT_TRUE(std::filesystem::exists(c.dest));
    // Columns 3 to 78 cleared of the menu's hint, the path from column 4.
    const size_t shown = utf8ToCp866Lossy(c.said).size();
    EXPECT_EQ(text(24, 3, 78), " " + c.said + string(75 - shown, ' '));
    EXPECT_EQ(attr(4, 24), 0x1E);
  }
}

// A destination said before this job (another job's, never taken) is not
// said for a job whose destination says nothing.
TEST_F(WhereItWentTest, OnlyThisJobsDestinationIsSaid) {
  installPrinterSink(std::make_unique<ScriptedPrinter>());
  reportPrintDelivery("Напечатано: elsewhere.prn");
  printText();
  EXPECT_EQ(text(24).find("elsewhere"), string::npos) << text(24);
}

}  // namespace
