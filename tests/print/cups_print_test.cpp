// Printing through a real print system: a raw queue of a cupsd of the test's
// own, fed by the print command sink, must hand the printer exactly the
// bytes that printing writes to a file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "model/test_record.h"
#include "platform/cp866.h"
#include "platform/delay.h"
#include "platform/keyboard.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "print/cups_server.h"
#include "print/print_results.h"
#include "print/tcp_capture.h"
#include "support/pc_test.h"
#include "support/temp_dir.h"

namespace {

// lpadmin's answer, less the warning that raw queues are deprecated, speaks of them.
bool refusesRawQueues(const std::string& out) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.find("deprecated") == std::string::npos &&
        (line.find("raw") != std::string::npos || line.find("Raw") != std::string::npos))
      return true;
  return false;
}

class CupsPrintTest : public PcTest {
 protected:
  void SetUp() override {
    PcTest::SetUp();
    CurrentTest.status = ResultStatus::Loaded;
    CurrentTest.personName = "Петрова Анна"_cp866;
    CurrentTest.scores = {2, 3, 7, 4, 4};
    writeFile("kvttolk.dat", "~П\r\n~Т\r\n~Ч0 человек\r\nЧ1\r\n~З\r\n~Х\r\n"_cp866);
  }
  void TearDown() override {
    installPrinterSink(nullptr);
    PcTest::TearDown();
  }

  // Печать → Печатать все, the sheet turned, the chart's key: two jobs.
  void printEverything() {
    restart({keys::Down, keys::Down, keys::Enter, keys::Enter, keys::Enter, keys::Enter});
    printResults();
    getch();  // the main menu's wait ends the chart's job
  }

  TempDir dir;
};

TEST_F(CupsPrintTest, RawQueueGetsEachJobByteForByte) {
  for (const char* tool : {"lp", "lpadmin"})
    if (findProgram(tool).empty())
      GTEST_SKIP() << tool << " is not installed (make deps installs CUPS)";
  if (access("/usr/lib/cups/backend/socket", X_OK) != 0)
    GTEST_SKIP() << "the CUPS socket backend is not installed (make deps installs CUPS)";
  CupsServer cups;
  std::string whyNot;
  if (!cups.start(whyNot)) GTEST_SKIP() << "CUPS cannot run here: " << whyNot;
  TcpCapture printer;
  ASSERT_NE(printer.port(), 0);
  // A raw queue on a network printer: no filter touches the bytes. (A raw
  // queue on a file: device writes nothing, as no filter runs to write it.)
  std::string out;
  int rc = cups.lpadmin({"-p", "vectorium", "-E", "-v",
                         "socket://127.0.0.1:" + std::to_string(printer.port()), "-m", "raw"},
                        out);
  if (rc != 0 && refusesRawQueues(out)) GTEST_SKIP() << "this CUPS takes no raw queues: " << out;
  ASSERT_EQ(rc, 0) << out << cups.log();

  printEverything();
  const std::string text = readFile("lpt1.prn");
  ASSERT_NE(text.find("Ч1\n"_cp866), std::string::npos) << "the file sink printed the text";

  installPrinterSink(openPrinterSink("|lp -h " + cups.address() + " -d vectorium -o raw"));
  printEverything();
  std::vector<std::string> jobs = printer.waitFor(2, std::chrono::seconds(30));
  ASSERT_EQ(jobs.size(), 2u) << cups.log();
  EXPECT_TRUE(jobs[0] + jobs[1] == text)
      << "the queue changed the bytes: " << jobs[0].size() << " + " << jobs[1].size()
      << " bytes, not " << text.size();
  EXPECT_EQ(jobs[0].find('\x1b' + std::string("3")), std::string::npos)
      << "the sheet turn ends the text's job";
}

}  // namespace
