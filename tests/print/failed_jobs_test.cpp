// Destinations that cannot take a job: each failure is said in a notice
// box with the destination and its cause, or the printer shows as not ready
// or busy where Esc gives up; never a screen that waits on a command, and
// no print command outlives the sink.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "model/test_record.h"
#include "platform/graphics/graphics.h"
#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/page_printer/pdf_folder_sink.h"
#include "platform/printer/printer.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "platform/time/delay.h"
#include "print/failed_job_notice.h"
#include "print/print_fixture.h"
#include "print/print_results.h"
#include "print/program_files_not_printed.h"
#include "store/tmpfs_mount.h"
#include "support/pc_test.h"
#include "support/process_state.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

using std::string;

class FailedJobsTest : public PrintFixture {
 protected:
  // Печать of the chart (a job of 28 kB) or the text (a few hundred bytes)
  // up to the first key wait after the menu: a notice, a box or the return.
  void printUpToAWait(const std::vector<KeyEvent>& keys) {
    restart(keys);
    try {
      printResults();
      getch();  // the main menu's wait
    } catch (const KeysExhausted&) {
    }
  }
  static bool noticeShown() { return text(13).find("Не напечатано:") != string::npos; }
};

struct Refusal {
  const char* name;
  string dest;
  std::vector<KeyEvent> keys;
  string says;
};

void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.name;
}

class RefusingDestinations : public FailedJobsTest,
                             public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusingDestinations, SayTheDestinationAndTheCause) {
  const Refusal& r = GetParam();
  if (r.dest == "/dev/full" && access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  installPrinterSink(openPrinterSink(r.dest));
  printUpToAWait(r.keys);
  EXPECT_NE(text(13).find(r.says), string::npos) << r.name << ": " << text(13);
  EXPECT_EQ(attr(text(13).find("Не") + 1, 13), 0xCF) << "the notice's blinking line";
}

INSTANTIATE_TEST_SUITE_P(
    , RefusingDestinations,
    ::testing::Values(Refusal{"a command that exits 1, the text",
                              "|false",
                              {keys::Down, keys::Enter},
                              "Не напечатано: |false - команда завершилась с кодом 1"},
                      Refusal{"a command that exits 1, the chart",
                              "|false",
                              {keys::Enter, keys::Enter},
                              "Не напечатано: |false - команда завершилась с кодом 1"},
                      Refusal{"a command killed by a signal",
                              "|kill -9 $$",
                              {keys::Down, keys::Enter},
                              "Не напечатано: |kill -9 $$ - команда прервана сигналом 9"},
                      Refusal{"a device that is full, the text",
                              "/dev/full",
                              {keys::Down, keys::Enter},
                              "Не напечатано: /dev/full - нет места на диске"},
                      Refusal{"a device that is full, the chart",
                              "/dev/full",
                              {keys::Enter, keys::Enter},
                              "Не напечатано: /dev/full - нет места на диске"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(FailedJobsTest, AFullDiskIsSaidAndLeavesTheFileAsItWas) {
  std::optional<TmpfsMount> disk;
  disk.emplace(dir.path() / "disk", "size=8k");
  if (!disk->mounted()) GTEST_SKIP() << disk->error();
  const string before = "an earlier job\n";
  writeFile("disk/lpt1.prn", before);
  installPrinterSink(openPrinterSink("disk/lpt1.prn"));
  printUpToAWait({keys::Enter, keys::Enter});  // the chart: 28 kB
  EXPECT_NE(text(13).find("Не напечатано: disk/lpt1.prn - нет места на диске"), string::npos)
      << text(13);
  installPrinterSink(nullptr);
  EXPECT_EQ(readFile("disk/lpt1.prn"), before) << "no part of the job is left";

  // A PDF folder on the full disk says so too, and leaves no part of a file.
  writeFile("disk/filler", string(4096, 'x'));
  installPrinterSink(std::make_unique<PdfFolderSink>("disk/pdf", Paper::A4));
  printUpToAWait({keys::Down, keys::Enter});
  EXPECT_NE(text(13).find("Не напечатано: pdf:disk/pdf - нет места на диске"), string::npos)
      << text(13);
  EXPECT_TRUE(std::filesystem::is_empty("disk/pdf"));
}

TEST_F(FailedJobsTest, ADiskThatTakesNoWritesIsSaidWithItsCause) {
  TmpfsMount disk(dir.path() / "disk", "size=64k");
  if (!disk.mounted()) GTEST_SKIP() << disk.error();
  writeFile("disk/lpt1.prn", "an earlier job\n");
  ASSERT_TRUE(disk.remountReadOnly());
  // The file there, a file the folder would have to take, a PDF folder.
  for (const char* to : {"disk/lpt1.prn", "disk/new.prn", "pdf:disk/pdf"}) {
    const string dest = to;
    SCOPED_TRACE(dest);
    installPrinterSink(dest.starts_with("pdf:")
                           ? std::make_unique<PdfFolderSink>(dest.substr(4), Paper::A4)
                           : openPrinterSink(dest));
    printUpToAWait({keys::Down, keys::Enter});
    EXPECT_NE(text(13).find("Не напечатано: " + dest + " - файловая система только для чтения"),
              string::npos)
        << text(13);
  }
  installPrinterSink(nullptr);
  EXPECT_EQ(readFile("disk/lpt1.prn"), "an earlier job\n");
}

// A cause can run longer than a line: it goes on in the box, broken at
// spaces, the box's frame around every line, up to six lines; a longer one
// ends there in "...".
struct LongCause {
  const char* name;
  string cause;
  int lines;    // the box's lines of text
  string said;  // those lines, joined by spaces
};

void PrintTo(const LongCause& c, std::ostream* os) {
  *os << c.name;
}

class LongCauses : public FailedJobsTest, public ::testing::WithParamInterface<LongCause> {};

TEST_P(LongCauses, WrapInsideTheBoxUpToSixLines) {
  const LongCause& c = GetParam();
  restart({keys::Enter});
  showFailedJob({"cups:Office"_cp866, utf8ToCp866Lossy(c.cause)});
  const string frame = "│";
  // The line inside the frame of a row of the box, its blanks on the right dropped.
  auto inside = [&](int row) {
    string line = text(row);
    line = line.substr(line.find_first_not_of(' '));
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    EXPECT_TRUE(line.starts_with(frame + " ") && line.ends_with(frame)) << row << ": " << line;
    line = line.substr(frame.size() + 1, line.size() - 2 * frame.size() - 1);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  };
  string said;
  for (int row = 13; row < 13 + c.lines; ++row) said += (said.empty() ? "" : " ") + inside(row);
  EXPECT_EQ(said, c.said);
  EXPECT_EQ(inside(13 + c.lines), "") << "the box's blank row under its text";
}

// The lead "Не напечатано: cups:Office - " takes 29 of the first line's 72
// columns; each further run of one letter fills a line of its own.
string causeOfLines(int lines) {
  string cause(43, 'a');
  for (int line = 1; line < lines; ++line) cause += " " + string(72, static_cast<char>('a' + line));
  return cause;
}

const string kLead = "Не напечатано: cups:Office - ";
const string kRefusal =
    "CUPS не принял задание (The printer or class is not shared and it is configured to refuse "
    "jobs from remote hosts until an administrator allows them again)";

INSTANTIATE_TEST_SUITE_P(
    , LongCauses,
    ::testing::Values(LongCause{"a scheduler's refusal", kRefusal, 3, kLead + kRefusal},
                      LongCause{"six lines, whole", causeOfLines(6), 6, kLead + causeOfLines(6)},
                      LongCause{
                          "seven lines, cut at the sixth", causeOfLines(6) + " g", 6,
                          kLead + causeOfLines(6).substr(0, causeOfLines(6).size() - 3) + "..."}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// A folder not there (a disk not put in yet) and a printer device not
// plugged in are a printer that is not ready, where Esc gives up; nothing
// is made by asking.
TEST_F(FailedJobsTest, AFolderOrADeviceThatDoesNotExistIsAPrinterNotReady) {
  for (const char* dest : {"no/such/folder/lpt1.prn", "/dev/usb/lp-not-plugged-in"}) {
    SCOPED_TRACE(dest);
    installPrinterSink(openPrinterSink(dest));
    string box;
    restart({});
    host.then([&] { box = text(13, 30, 47); }).press(keys::Esc);
    printResults();  // Esc: back to the menu, nothing printed
    EXPECT_EQ(box, "Принтер не готов !");
    EXPECT_FALSE(noticeShown());
  }
  EXPECT_FALSE(std::filesystem::exists("no"));
}

TEST_F(FailedJobsTest, AFifoWithoutAReaderIsNotReadyAndOneThatStopsReadingIsBusy) {
  // The FIFO there at the start, or made at the path once the program runs.
  for (bool madeLater : {false, true}) {
    SCOPED_TRACE(madeLater ? "made later" : "there at the start");
    const string path = madeLater ? "later.fifo" : "printer.fifo";
    if (!madeLater) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    installPrinterSink(openPrinterSink(path));
    if (madeLater) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    string box;
    restart({});
    host.then([&] { box = text(13, 30, 47); }).press(keys::Esc);
    printResults();  // opening the FIFO did not wait for a reader
    EXPECT_EQ(box, "Принтер не готов !");

    // A reader that takes 4 kB and no more: the chart's job fills it up, and
    // the printer stays busy until Esc gives the job up.
    int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);
    box.clear();
    restart({keys::Enter, keys::Enter});
    host.then([&] { box = text(13, 30, 47); }).press(keys::Esc);
    printResults();
    EXPECT_EQ(box, "Принтер не готов !") << "busy for long: the box";
    EXPECT_FALSE(noticeShown()) << "given up, not failed";
    close(reader);
  }
}

// A destination that is one of the program's own files, by its name or
// through a link, takes no job: the notice says which file it is, and the
// file stays as it was.
TEST_F(FailedJobsTest, TheProgramsOwnFilesTakeNoJob) {
  keepPrinterOffProgramFiles();
  // The results file not made yet: not made by a job either, which would
  // leave it for a damaged one.
  for (const string dest : {"kvtfio.dat", "kvtfio.dat.unsaved.3"}) {
    SCOPED_TRACE(dest + ", not there");
    installPrinterSink(openPrinterSink(dest));
    printUpToAWait({keys::Down, keys::Enter});
    EXPECT_NE(text(13).find("Не напечатано: " + dest + " - это "), string::npos) << text(13);
    EXPECT_FALSE(std::filesystem::exists(dest));
  }
  writeFile("kvtfio.dat", "the results");
  writeFile("kvtfio.dat.unsaved.1", "an unsaved result");
  std::filesystem::create_symlink("kvtfio.dat", "lpt1.prn");
  std::filesystem::create_hard_link("kvtfio.dat", "copy.prn");
  struct Case {
    string dest, file, cause;
  };
  for (const Case& c :
       {Case{"kvtfio.dat", "kvtfio.dat", "это файл результатов"},
        Case{"lpt1.prn", "kvtfio.dat", "это файл результатов"},
        Case{"copy.prn", "kvtfio.dat", "это файл результатов"},
        Case{"./kvttolk.dat", "kvttolk.dat", "это файл толкований"},
        Case{"kvtfio.dat.unsaved.1", "kvtfio.dat.unsaved.1", "это несохранённый результат"}}) {
    SCOPED_TRACE(c.dest);
    const string before = readFile(c.file);
    installPrinterSink(openPrinterSink(c.dest));
    printUpToAWait({keys::Down, keys::Enter});
    EXPECT_NE(text(13).find("Не напечатано: " + c.dest + " - " + c.cause), string::npos)
        << text(13);
    EXPECT_EQ(readFile(c.file), before);
  }
  keepJobsOutOf(nullptr);
}

// The command's process id, which it writes first.
std::optional<pid_t> commandPid() {
  for (int tries = 0; tries < 500; ++tries) {
    string pid = readFile("command.pid");
    if (!pid.empty() && pid.back() == '\n') return static_cast<pid_t>(std::stol(pid));
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

// Whether the test's child has ended: left unreaped for the sink to reap, or
// reaped already, when no child is left.
bool theChildHasEnded() {
  siginfo_t info{};
  if (::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
  return info.si_pid != 0;
}

// A command still running when its job ends is not waited for, and the
// sink's end ends its whole group: the command, even one deaf to SIGTERM,
// and what it left running after it ended.
TEST_F(FailedJobsTest, ACommandStillRunningIsNotWaitedForAndEndsWithTheSink) {
  struct Case {
    const char* what;
    string command;  // writes the process id to end to command.pid
  };
  for (const Case& c :
       {Case{"the command", "|echo $$ > command.pid; exec sleep 100"},
        Case{"the command deaf to SIGTERM", "|trap '' TERM; echo $$ > command.pid; exec sleep 100"},
        Case{"what it left running, deaf to SIGTERM",
             "|trap '' TERM; sleep 100 & echo $! > command.pid; cat > /dev/null"}}) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("command.pid");
    installPrinterSink(openPrinterSink(c.command));
    restart({keys::Down, keys::Enter});
    printResults();  // returns with the command still running
    std::optional<pid_t> pid = commandPid();
    ASSERT_TRUE(pid);
    EXPECT_TRUE(running(*pid)) << "the job's end did not wait for the command";
    EXPECT_FALSE(noticeShown());
    installPrinterSink(nullptr);  // as at the program's end
    for (int tries = 0; tries < 1000 && running(*pid); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(running(*pid)) << "it did not outlive the sink";
    kill(*pid, SIGKILL);  // nothing left behind by a failure either
  }
}

TEST_F(FailedJobsTest, ACommandThatFailsAfterItsJobIsSaidAtALaterKeyWait) {
  installPrinterSink(openPrinterSink("|sleep 0.3; exit 3"));
  restart({keys::Down, keys::Enter, keys::Enter});
  printResults();
  EXPECT_FALSE(noticeShown()) << "the command had not ended yet";
  // Key waits of the main menu, until the command has ended.
  for (int wait = 0; wait < 300 && !noticeShown(); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    restart({});
    try {
      getch();
    } catch (const KeysExhausted&) {
    }
  }
  EXPECT_NE(text(13).find("Не напечатано: |sleep 0.3; exit 3 - команда завершилась с кодом 3"),
            string::npos)
      << text(13);
}

// Said at a later key wait, the notice leaves everything as it found it: the
// screen, the window, the colour and the cursor of what waits. While the
// chart is on the screen it waits: the chart's key is the chart's.
TEST_F(FailedJobsTest, ALateNoticeLeavesTheScreenAndTheWaitAsTheyWere) {
  const std::string said = "Не напечатано: |sleep 0.2; exit 3 - команда завершилась с кодом 3";
  installPrinterSink(openPrinterSink("|sleep 0.2; exit 3"));
  restart({keys::Down, keys::Enter, keys::Enter});
  printResults();
  for (int tries = 0; tries < 1000 && !theChildHasEnded(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(theChildHasEnded()) << "the command did not end within 10 s";
  // A key wait with an Enter to press, set up after the PC is reset; what
  // row 13 shows when the Enter is asked for.
  string shown;
  auto keyWait = [&](const std::function<void()>& setUp) {
    restart({});
    host.then([&] { shown = text(13); }).press(keys::Enter);
    setUp();
    try {
      return getch();
    } catch (const KeysExhausted&) {
      return -1;
    }
  };

  EXPECT_EQ(keyWait([] {
              int driver = VGA, mode = VGAHI;
              initgraph(&driver, &mode, "");
            }),
            '\r')
      << "the chart's key went to the notice";

  std::vector<uint8_t> before(80 * 25 * 2), after(80 * 25 * 2);
  EXPECT_EQ(keyWait([&] {
              window(5, 5, 60, 20);
              textattr(0x2B);
              gotoxy(7, 3);
              gettext(1, 1, 80, 25, before.data());
            }),
            -1)
      << "the notice took the Enter";
  EXPECT_NE(shown.find(said), string::npos) << shown;
  gettext(1, 1, 80, 25, after.data());
  EXPECT_EQ(after, before) << "the screen under the notice";
  TextInfo info;
  gettextinfo(&info);
  EXPECT_EQ(info.attribute, 0x2B);
  EXPECT_EQ(std::vector<int>({info.winLeft, info.winTop, info.winRight, info.winBottom}),
            std::vector<int>({5, 5, 60, 20}));
  EXPECT_EQ(std::vector<int>({wherex(), wherey()}), std::vector<int>({7, 3}));
}

}  // namespace
