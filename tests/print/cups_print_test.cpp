// Printing through a real print system: a raw queue of a cupsd of the test's
// own, fed by the print command sink, must hand the printer exactly the
// bytes that printing writes to a file.

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/page_printer/cups_default.h"
#include "platform/page_printer/cups_sink.h"
#include "platform/printer/printer.h"
#include "platform/text/cp866.h"
#include "platform/time/delay.h"
#include "print/cups_server.h"
#include "print/job_hand_on.h"
#include "print/print_fixture.h"
#include "print/print_results.h"
#include "print/scripted_printer.h"
#include "print/tcp_capture.h"
#include "print/wrong_scheduler.h"
#include "support/pc_test.h"
#include "support/pdf_probe.h"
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

class CupsPrintTest : public PrintFixture {
 protected:
  void TearDown() override {
    cupsSetServer(nullptr);
    PrintFixture::TearDown();
  }

  // A scheduler of the test's own with a raw queue "vectorium" on a network
  // printer: no filter touches the bytes. (A raw queue on a file: device
  // writes nothing, as no filter runs to write it.) Skips where CUPS cannot run.
  void startRawQueue() {
    for (const char* tool : {"lp", "lpadmin"})
      if (findProgram(tool).empty())
        GTEST_SKIP() << tool << " is not installed (make deps installs CUPS)";
    if (access("/usr/lib/cups/backend/socket", X_OK) != 0)
      GTEST_SKIP() << "the CUPS socket backend is not installed (make deps installs CUPS)";
    std::string whyNot;
    if (!CupsServer::installed())
      GTEST_SKIP() << "cupsd is not installed (make deps installs CUPS)";
    ASSERT_TRUE(cups.start(whyNot)) << "the test's own CUPS scheduler: " << whyNot;
    ASSERT_NE(printer.port(), 0);
    std::string out;
    int rc = cups.lpadmin({"-p", "vectorium", "-E", "-v",
                           "socket://127.0.0.1:" + std::to_string(printer.port()), "-m", "raw"},
                          out);
    if (rc != 0 && refusesRawQueues(out)) GTEST_SKIP() << "this CUPS takes no raw queues: " << out;
    ASSERT_EQ(rc, 0) << out << cups.log();
  }

  CupsServer cups;
  TcpCapture printer;
};

TEST_F(CupsPrintTest, RawQueueGetsEachJobByteForByte) {
  startRawQueue();
  if (IsSkipped() || HasFatalFailure()) return;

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

TEST_F(CupsPrintTest, InTheDotMatrixLayoutEachJobIsAPdfTitledWithThePerson) {
  startRawQueue();
  if (IsSkipped() || HasFatalFailure()) return;
  if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
  cupsSetServer(cups.address().c_str());

  installPrinterSink(std::make_unique<CupsSink>("vectorium", Paper::A4, CupsSink::kAnswerWait,
                                                PageLayout::DotMatrix));
  std::vector<bool> pixels;
  restart({keys::Down, keys::Down, keys::Enter, keys::Enter});
  host.then([&] {
    for (int y = 0; y < 344; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(getpixel(x, y) != 0);
  });
  host.press({keys::Enter, keys::Enter});
  printResults();
  getch();
  std::vector<std::string> jobs = printer.waitFor(2, std::chrono::seconds(30));
  ASSERT_EQ(jobs.size(), 2u) << cups.log();

  // The text: the heading in bold, then the section, under the person's name.
  writeFile("text.pdf", jobs[0]);
  ASSERT_TRUE(jobs[0].starts_with("%PDF-"));
  EXPECT_EQ(pdfTitle("text.pdf"), "Vectorium: Петрова Анна");
  std::istringstream text(pdfText("text.pdf"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);)
    if (line.find_first_not_of(" \f") != std::string::npos) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"ФИО: Петрова Анна", "Ч0 человек", "Ч1"}));
  std::string bold;
  for (const std::string& run : pdfBoldText("text.pdf")) bold += run;
  std::erase(bold, ' ');
  EXPECT_EQ(bold, "ФИО:ПетроваАнна");

  // The chart: one image, the screen's dots.
  writeFile("chart.pdf", jobs[1]);
  std::vector<PdfImage> images = pdfImages("chart.pdf");
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].width, 640);
  EXPECT_EQ(images[0].height, 344);
  EXPECT_EQ(images[0].xPpi, 120);
  EXPECT_EQ(images[0].yPpi, 72);
  EXPECT_TRUE(images[0].dots == pixels);
}

TEST_F(CupsPrintTest, AQueueThatDoesNotExistIsSaidAndTheResultStays) {
  startRawQueue();
  if (IsSkipped() || HasFatalFailure()) return;
  cupsSetServer(cups.address().c_str());

  installPrinterSink(std::make_unique<CupsSink>("nosuch", Paper::A4));
  restart({keys::Down, keys::Enter});
  runToWait(printResults);
  EXPECT_NE(text(13).find("Не напечатано: cups:nosuch - в CUPS нет очереди печати nosuch"),
            std::string::npos)
      << text(13);
  EXPECT_EQ(CurrentTest.status, ResultStatus::Loaded);
  EXPECT_EQ(CurrentTest.personName, "Петрова Анна"_cp866);

  // The same result, printed on a queue that is there.
  installPrinterSink(std::make_unique<CupsSink>("vectorium", Paper::A4));
  restart({keys::Down, keys::Enter, keys::Enter});
  printResults();
  getch();
  std::vector<std::string> jobs = printer.waitFor(1, std::chrono::seconds(30));
  ASSERT_EQ(jobs.size(), 1u) << cups.log();
  EXPECT_TRUE(jobs[0].starts_with("%PDF-"));
}

TEST_F(CupsPrintTest, ASchedulerThatIsNotRunningOrDoesNotAnswerIsSaid) {
  // A port nobody listens on, and one that takes the connection and the
  // request and never says a word: the job fails, the screen goes on.
  // A queue by name is looked up in more ways than the default one.
  struct Case {
    const char* what;
    int port;
    const char* queue;
  } cases[] = {{"not running", freeLoopbackPort(), ""},
               {"silent", printer.port(), ""},
               {"silent, a queue by name", printer.port(), "office"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cupsSetServer(("127.0.0.1:" + std::to_string(c.port)).c_str());
    installPrinterSink(
        std::make_unique<CupsSink>(c.queue, Paper::A4, std::chrono::milliseconds(500)));
    restart({keys::Down, keys::Enter});
    runToWait(printResults);
    EXPECT_NE(text(13).find("Не напечатано: cups:" + std::string(c.queue) +
                            " - служба печати CUPS не отвечает"),
              std::string::npos)
        << text(13);
  }
}

// A scheduler whose answer breaks off or is no IPP at all: the job failed,
// said by its cause in words, never as the library's "Success" or a file's
// error it happened to hold.
TEST_F(CupsPrintTest, ASchedulerThatBreaksOffOrAnswersGarbageIsSaidInWords) {
  struct Case {
    const char* what;
    WrongScheduler::Fault fault;
    const char* cause;
  };
  for (const Case& c :
       {Case{"reset", WrongScheduler::Fault::Resets, "служба печати CUPS оборвала соединение"},
        Case{"garbage", WrongScheduler::Fault::AnswersGarbage,
             "служба печати CUPS ответила не по протоколу"}}) {
    SCOPED_TRACE(c.what);
    WrongScheduler scheduler(c.fault);
    ASSERT_NE(scheduler.port(), 0);
    cupsSetServer(("127.0.0.1:" + std::to_string(scheduler.port())).c_str());
    installPrinterSink(std::make_unique<CupsSink>("office", Paper::A4, std::chrono::seconds(5)));
    restart({keys::Down, keys::Enter});
    runToWait(printResults);
    const std::string notice = text(13) + text(14);
    EXPECT_NE(notice.find(std::string("Не напечатано: cups:office - ") + c.cause),
              std::string::npos)
        << notice;
    installPrinterSink(nullptr);
  }
}

// A scheduler that takes the connection and never answers, and one that
// takes the job and then stalls on its document: the box comes up in the
// printer's place with the destination, and Esc gives the job up, at the
// scheduler too where it has the job; nothing is left for the end to wait
// for. The job's answer wait is an hour, so only Esc can end it.
TEST_F(CupsPrintTest, AJobThatTakesLongShowsABoxWhereEscGivesItUp) {
  for (bool takesTheJob : {false, true}) {
    SCOPED_TRACE(takesTheJob ? "the job taken, then a stall" : "no answer at all");
    WrongScheduler stalling(WrongScheduler::Fault::StallsOnTheDocument);
    const int port = takesTheJob ? stalling.port() : printer.port();
    cupsSetServer(("127.0.0.1:" + std::to_string(port)).c_str());
    installPrinterSink(std::make_unique<CupsSink>("office", Paper::A4, std::chrono::hours(1)));
    std::string box;
    uint8_t titleAttr = 0;
    restart({keys::Down, keys::Enter});
    host.then([&] {
          box = text(13) + "\n" + text(14);
          for (int column = 20; column < 60 && !titleAttr; ++column)
            if (text(13, column, column) == "П") titleAttr = attr(column, 13);
        })
        .press(keys::Esc);
    printResults();  // back without another key
    EXPECT_NE(box.find("Передаётся в cups:office"), std::string::npos) << box;
    EXPECT_NE(box.find("(Esc-отказ от печати)"), std::string::npos) << box;
    EXPECT_EQ(titleAttr, 0xCF) << "the box's first line blinks, as the printer-not-ready box's";
    EXPECT_EQ(text(13).find("Передаётся"), std::string::npos) << "the box is gone";
    EXPECT_EQ(text(13).find("Не напечатано"), std::string::npos) << "a job given up is not said";
    EXPECT_EQ(CurrentTest.status, ResultStatus::Loaded);
    EXPECT_EQ(stalling.jobTaken(), takesTheJob);
    if (takesTheJob) {
      for (int wait = 0; wait < 200 && !stalling.cancelled(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_TRUE(stalling.cancelled()) << "waited 2 s for the job's cancel at the scheduler";
    }
    EXPECT_FALSE(printJobUnderWay()) << "nothing for the end to wait for";
    installPrinterSink(nullptr);
  }
}

// A job still under way when the program ends (one closed without a wait
// for it) is waited for a few seconds under a box that says so, then given
// up: with an hour's answer wait, only that bound lets the end come.
TEST_F(CupsPrintTest, TheEndWaitsAFewSecondsForAJobStillUnderWay) {
  cupsSetServer(("127.0.0.1:" + std::to_string(printer.port())).c_str());
  installPrinterSink(std::make_unique<CupsSink>("", Paper::A4, std::chrono::hours(1)));
  for (char c : std::string("A\n")) biosprint(0, c, 0);
  closePrintJob();
  ASSERT_TRUE(printJobUnderWay());
  std::string box;
  restart({});
  host.then([&] { box = text(13) + "\n" + text(14); });
  finishJobsUnderWay();
  EXPECT_NE(box.find("Передаётся в cups:"), std::string::npos) << box;
  EXPECT_NE(box.find("Ждём не больше 3 секунд"), std::string::npos) << box;
  waitForPrintJobUnderWay(1000);
  EXPECT_FALSE(printJobUnderWay()) << "given up, its connection cut";
  EXPECT_FALSE(takePrintFailure()) << "nothing is said of a job given up";
}

// The box comes only for a hand-on longer than half a second, and the end
// waits three seconds at most: a printer that takes the job after just so
// long, counted in the waits asked for.
struct HandOn {
  const char* name;
  bool atTheEnd;  // finishJobsUnderWay, else waitForJobHandedOn
  long takesMs;
  bool boxShown, givenUp;
};

void PrintTo(const HandOn& h, std::ostream* os) {
  *os << h.name;
}

class HandOnTimes : public PrintFixture, public ::testing::WithParamInterface<HandOn> {};

TEST_P(HandOnTimes, TheBoxAndTheEndsWait) {
  const HandOn& h = GetParam();
  auto owned = std::make_unique<ScriptedPrinter>();
  ScriptedPrinter& printer = *owned;
  installPrinterSink(std::move(owned));
  printer.handOnMs = h.takesMs;
  bool boxShown = false;
  printer.onWait = [&] {
    boxShown |= text(13).find("Передаётся в cups:office") != std::string::npos;
  };
  biosprint(0, 'A', 0);
  closePrintJob();
  restart({});
  if (h.atTheEnd)
    finishJobsUnderWay();
  else
    EXPECT_TRUE(waitForJobHandedOn());
  EXPECT_EQ(boxShown, h.boxShown);
  EXPECT_EQ(printer.givenUp, h.givenUp);
  EXPECT_EQ(text(13).find("Передаётся"), std::string::npos) << "the box is gone";
}

INSTANTIATE_TEST_SUITE_P(
    , HandOnTimes,
    ::testing::Values(HandOn{"handed on in half a second", false, 500, false, false},
                      HandOn{"handed on just later", false, 501, true, false},
                      HandOn{"at the end, handed on in three seconds", true, 3000, true, false},
                      HandOn{"at the end, handed on just later", true, 3001, true, true}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// cupsdisable: the queue takes the job and keeps it; it is said as waiting
// there, not as printed, whether it was named or is the default one.
// cupsreject: the queue refuses it.
TEST_F(CupsPrintTest, APausedQueueIsSaidToHoldTheJobAndARejectingOneToRefuseIt) {
  startRawQueue();
  if (IsSkipped() || HasFatalFailure()) return;
  if (findProgram("cupsdisable").empty()) GTEST_SKIP() << "cupsdisable is not installed";
  std::string out;
  ASSERT_EQ(cups.run("cupsdisable", {"vectorium"}, out), 0) << out;
  ASSERT_EQ(cups.lpadmin({"-d", "vectorium"}, out), 0) << out;
  cupsSetServer(cups.address().c_str());

  for (const std::string queue : {"vectorium", ""}) {
    SCOPED_TRACE(queue.empty() ? "the default queue" : "a queue by name");
    installPrinterSink(std::make_unique<CupsSink>(queue, Paper::A4));
    restart({keys::Down, keys::Enter});
    runToWait(printResults);
    const std::string notice = text(13) + text(14);
    EXPECT_NE(
        notice.find("Печать отложена: cups:" + queue + " - очередь vectorium приостановлена,"),
        std::string::npos)
        << notice;
    EXPECT_NE(notice.find("задание ждёт"), std::string::npos) << notice;
  }
  ASSERT_EQ(cups.run("lpstat", {"-o", "vectorium"}, out), 0) << out;
  EXPECT_NE(out.find("vectorium-"), std::string::npos) << "the jobs wait in the queue: " << out;

  // A queue that rejects jobs (cupsreject) takes none: the job failed.
  ASSERT_EQ(cups.run("cupsreject", {"vectorium"}, out), 0) << out;
  installPrinterSink(std::make_unique<CupsSink>("vectorium", Paper::A4));
  restart({keys::Down, keys::Enter});
  runToWait(printResults);
  EXPECT_NE((text(13) + text(14))
                .find("Не напечатано: cups:vectorium - CUPS не принял задание: очередь не "),
            std::string::npos)
      << text(13) << text(14);
}

TEST_F(CupsPrintTest, PrintEverythingIsOneReportJobTitledWithThePersonAndSaidWhereItWent) {
  startRawQueue();
  if (IsSkipped() || HasFatalFailure()) return;
  if (!pdfToolsPresent()) GTEST_SKIP() << "poppler-utils is not installed (make deps)";
  cupsSetServer(cups.address().c_str());
  installPrinterSink(std::make_unique<CupsSink>("vectorium", Paper::A4));
  restart({keys::Down, keys::Down, keys::Enter});  // no key for a sheet turn
  printResults();
  EXPECT_NE(text(24).find("Отправлено на принтер: vectorium"), std::string::npos) << text(24);
  std::vector<std::string> jobs = printer.waitFor(1, std::chrono::seconds(30));
  ASSERT_EQ(jobs.size(), 1u) << cups.log();
  writeFile("report.pdf", jobs[0]);
  EXPECT_EQ(pdfTitle("report.pdf"), "Vectorium: Петрова Анна");
  EXPECT_NE(pdfText("report.pdf").find("Ч0 человек"), std::string::npos);
  EXPECT_TRUE(pdfImages("report.pdf").empty());
}

TEST_F(CupsPrintTest, TheDefaultPrinterIsTheSchedulersOwnAndNoneWithoutOne) {
  startRawQueue();
  if (IsSkipped() || HasFatalFailure()) return;
  cupsSetServer(cups.address().c_str());
  EXPECT_EQ(cupsDefaultPrinter(std::chrono::seconds(5)), std::nullopt);
  std::string out;
  ASSERT_EQ(cups.lpadmin({"-d", "vectorium"}, out), 0) << out;
  EXPECT_EQ(cupsDefaultPrinter(std::chrono::seconds(5)), "vectorium");
  // Nobody listening, and a scheduler that never answers.
  for (int port : {freeLoopbackPort(), printer.port()}) {
    cupsSetServer(("127.0.0.1:" + std::to_string(port)).c_str());
    EXPECT_EQ(cupsDefaultPrinter(std::chrono::milliseconds(500)), std::nullopt) << port;
  }
}

}  // namespace
