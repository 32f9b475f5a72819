// Печать to the destinations beside a file, with the built program: PDF
// files in a folder, a CUPS queue of a scheduler of the test's own, a command
// that fails and one that runs on; each gives its files, its jobs or its
// notice, and the main screen comes back.

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "graphics_pane.h"
#include "print/cups_server.h"
#include "print/tcp_capture.h"
#include "print_screens.h"
#include "support/main_menu_screens.h"
#include "support/pdf_probe.h"
#include "support/process_state.h"
#include "support/temp_dir.h"
#include "survey_screens.h"
#include "survey_test.h"

namespace {

namespace fs = std::filesystem;

class PrinterDestinations : public SurveyTest {
 protected:
  // Печатать все to a page printer: one job, no sheet turn; the hint line
  // says where it went, then the main screen.
  void printTheReport(const std::vector<std::string>& hint) {
    ASSERT_TRUE(openPrintMenu(3));
    tmux->sendKeys({"Enter"});
    ASSERT_TRUE(waitUntil([&](const TermScreen& seen) -> std::string {
      if (seen.text(11).find("Переверните") != std::string::npos) return "a sheet turn";
      for (const std::string& words : hint)
        if (seen.text(24).find(words) == std::string::npos) return "no hint: " + words;
      return "";
    }));
    ASSERT_TRUE(waitForScreen(mainScreen(5)));
  }
  // Печатать все: the text, the sheet turned, the chart, the main screen.
  void printEverything() {
    ASSERT_TRUE(openPrintMenu(3));
    tmux->sendKeys({"Enter"});
    ASSERT_TRUE(waitUntil([](const TermScreen& seen) -> std::string {
      return seen.text(11).find("Переверните лист бумаги,") == std::string::npos ? "no sheet turn"
                                                                                 : "";
    }));
    tmux->sendKeys({"Enter"});
    ASSERT_TRUE(waitUntil(
        [&](const TermScreen& s) { return notAChartInSymbols(s, depth_.depth, "Иванов Иван"); }));
    tmux->sendKeys({"x"});
    ASSERT_TRUE(waitForScreen(mainScreen(5)));
  }
  // Печатать толкователь to a command that runs on, deaf to SIGTERM: the
  // main screen comes back at once, and `command` is the command's process id.
  void printToACommandThatRunsOn(pid_t& command) {
    programArgs_ = {"--printer", "|trap '' TERM; echo $$ > " + (folder_ / "command.pid").string() +
                                     "; exec sleep 100"};
    ASSERT_TRUE(openPrintMenu(2));
    tmux->sendKeys({"Enter"});
    ASSERT_TRUE(waitForScreen(mainScreen(5))) << "the main screen, the command still running";
    std::string pid = readFile(folder_ / "command.pid");
    ASSERT_FALSE(pid.empty());
    command = static_cast<pid_t>(std::stol(pid));
    ASSERT_TRUE(running(command)) << "the command runs on";
  }
  // Polled for up to ten seconds.
  static bool endsSoon(pid_t pid) {
    for (int i = 0; i < 100; ++i) {
      if (!running(pid)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  ::testing::AssertionResult waitForNotice(const std::string& line) {
    return waitUntil([&](const TermScreen& seen) -> std::string {
      return seen.text(13).find(line) == std::string::npos ? "no notice: " + line : "";
    });
  }
};

TEST_F(PrinterDestinations, APdfFolderGetsTheReportAsOneFileNamedForThePerson) {
  if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
  programArgs_ = {"--printer", "pdf:" + (folder_ / "pdf").string()};
  printTheReport({"Напечатано: ", "/pdf/Иванов_Иван_20"});
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder_ / "pdf")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].filename().string().starts_with("Иванов_Иван_20")) << files[0];
  std::string text = pdfText(files[0]);
  EXPECT_NE(text.find("Иванов Иван"), std::string::npos);
  EXPECT_NE(text.find("График направленности личности"), std::string::npos);
  EXPECT_TRUE(pdfImages(files[0]).empty()) << "the chart is drawn, not an image";
}

TEST_F(PrinterDestinations, TheDotMatrixLayoutGetsOneFileAJob) {
  if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
  programArgs_ = {"--printer", "pdf:" + (folder_ / "pdf").string(), "--layout", "dot-matrix"};
  printEverything();
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder_ / "pdf")) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(pdfText(files[0]).find("ФИО: Иванов Иван"), std::string::npos);
  std::vector<PdfImage> chart = pdfImages(files[1]);
  ASSERT_EQ(chart.size(), 1u);
  EXPECT_EQ(chart[0].width, 640);
  EXPECT_EQ(chart[0].height, 344);
}

TEST_F(PrinterDestinations, ACupsQueueGetsTheReportAsOneJobTitledWithThePerson) {
  if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
  if (findProgram("lpadmin").empty()) GTEST_SKIP() << "CUPS is not installed (make deps)";
  CupsServer cups;
  std::string whyNot;
  if (!CupsServer::installed()) GTEST_SKIP() << "cupsd is not installed (make deps installs CUPS)";
  ASSERT_TRUE(cups.start(whyNot)) << "the test's own CUPS scheduler: " << whyNot;
  TcpCapture printer;
  ASSERT_NE(printer.port(), 0);
  std::string out;
  int rc = cups.lpadmin({"-p", "office", "-E", "-v",
                         "socket://127.0.0.1:" + std::to_string(printer.port()), "-m", "raw"},
                        out);
  if (rc != 0) GTEST_SKIP() << "this CUPS takes no raw queue: " << out;
  programEnv_ = {"CUPS_SERVER=" + cups.address()};
  programArgs_ = {"--printer", "cups:office"};
  printTheReport({"Отправлено на принтер: office"});
  std::vector<std::string> jobs = printer.waitFor(1, std::chrono::seconds(30));
  ASSERT_EQ(jobs.size(), 1u) << cups.log();
  TempDir pdfs;
  writeFile("report.pdf", jobs[0]);
  EXPECT_NE(pdfText("report.pdf").find("Иванов Иван"), std::string::npos);
  EXPECT_EQ(pdfTitle("report.pdf"), "Vectorium: Иванов Иван");
}

// A scheduler that takes the connection and never answers: the box comes up
// well before the job's ten seconds run out, and Esc goes back to the menu
// with nothing said.
TEST_F(PrinterDestinations, ACupsJobThatTakesLongShowsABoxWhereEscGoesBack) {
  TcpCapture silent;
  ASSERT_NE(silent.port(), 0);
  programEnv_ = {"CUPS_SERVER=127.0.0.1:" + std::to_string(silent.port())};
  programArgs_ = {"--printer", "cups:"};
  ASSERT_TRUE(openPrintMenu(2));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitUntil([](const TermScreen& seen) -> std::string {
    if (seen.text(13).find("Не напечатано") != std::string::npos) return "the job failed first";
    return seen.text(13).find("Передаётся в cups:") == std::string::npos ||
                   seen.text(14).find("(Esc-отказ от печати)") == std::string::npos
               ? "no box"
               : "";
  }));
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(mainScreen(5)));
}

TEST_F(PrinterDestinations, ACommandThatFailsIsSaidAndAKeyGoesBack) {
  programArgs_ = {"--printer", "|false"};
  ASSERT_TRUE(openPrintMenu(2));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitForNotice("Не напечатано: |false - команда завершилась с кодом 1"));
  tmux->sendKeys({"x"});
  ASSERT_TRUE(waitForScreen(mainScreen(5)));
}

// The results file as the printer, not made yet: no job goes into it and
// none makes it, which would leave it for a damaged one.
TEST_F(PrinterDestinations, TheResultsFileAsThePrinterTakesNoJobAndIsNotMadeByIt) {
  programArgs_ = {"--printer", "kvtfio.dat"};
  ASSERT_TRUE(openPrintMenu(2));
  tmux->sendKeys({"Enter"});
  ASSERT_TRUE(waitForNotice("Не напечатано: kvtfio.dat - это файл результатов"));
  EXPECT_FALSE(fs::exists(folder_ / "kvtfio.dat"));
  tmux->sendKeys({"x"});
  ASSERT_TRUE(waitForScreen(mainScreen(5)));
}

TEST_F(PrinterDestinations, ACommandThatRunsOnDoesNotHoldTheScreenNorOutliveTheProgram) {
  pid_t command = 0;
  printToACommandThatRunsOn(command);
  if (HasFatalFailure()) return;
  tmux->sendKeys({"Escape"});
  ASSERT_TRUE(waitForScreen(unsavedGuard()));
  tmux->sendKeys({"Enter"});  // drop the result and end
  ASSERT_TRUE(waitForExit());
  EXPECT_TRUE(endsSoon(command)) << "the program gives it a few seconds, then ends it";
}

TEST_F(PrinterDestinations, ACommandThatRunsOnEndsWithAProgramWhoseTerminalIsClosed) {
  pid_t command = 0;
  printToACommandThatRunsOn(command);
  if (HasFatalFailure()) return;
  tmux->killPane();
  EXPECT_TRUE(endsSoon(command)) << "a command in a group of its own gets no hangup of its own";
}

}  // namespace
