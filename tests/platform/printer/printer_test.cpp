// The printer service over its sinks: status bytes, where the bytes go, and
// when a job ends.

#include "platform/printer/printer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/keyboard/keyboard.h"
#include "platform/keyboard/keys.h"
#include "platform/printer/printer_device_sink.h"
#include "platform/printer/printer_pipe_sink.h"
#include "platform/printer/printer_port_status.h"
#include "platform/text/cp866.h"
#include "support/pc_test.h"
#include "support/temp_dir.h"

namespace {

// The raw register value, the status byte expected for it, and the text that names the row when it
// fails.
struct ParallelCase {
  uint8_t reg;
  uint8_t bios;
  const char* what;
};

// Each row follows one rule: keep the top five bits, then invert 0x40 and 0x08. So 0xDF becomes
// 0xD8 and then 0x90, and 0x00 becomes 0x48.
TEST(PrinterPortStatus, ParallelRegisterInBiosForm) {
  const ParallelCase cases[] = {
      {0xDF, 0x90, "idle and on line; bits 0-2 dropped"},
      {0xD8, 0x90, "idle and on line"},
      {0x58, 0x10, "busy"},
      {0x98, 0xD0, "acknowledging a byte"},
      {0xF8, 0xB0, "out of paper"},
      {0xC8, 0x80, "not selected"},
      {0xD0, 0x98, "error line active"},
      {0x00, 0x48, "nothing connected: every line low"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(biosStatusFromParallel(c.reg), c.bios);
  }
}

// The port byte has no busy bit of its own, so wentThrough, whether the last write was taken,
// supplies 0x80 of the result.
struct UsbCase {
  uint8_t port;
  bool wentThrough;
  uint8_t bios;
  const char* what;
};

// Each row keeps bits 0x38 of the port byte, inverts 0x08, and adds 0x80 if the write went
// through: 0x38 gives 0x30, then 0xB0.
TEST(PrinterPortStatus, UsbPortStatusAndLastWriteInBiosForm) {
  const UsbCase cases[] = {
      {0x18, true, 0x90, "selected, no error, last write taken"},
      {0x18, false, 0x10, "selected, last write not taken: busy"},
      {0x38, true, 0xB0, "paper empty"},
      {0x10, true, 0x98, "error"},
      {0x08, true, 0x80, "not selected"},
      {0x00, false, 0x08, "nothing: error, busy"},
      {0xC7, true, 0x88, "bits the class does not define are dropped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(biosStatusFromUsb(c.port, c.wentThrough), c.bios);
  }
}

// Driver numbers 180 and 6 outweigh the path, so /dev/usb/lp0 under 6 is parallel. With 0 the path
// decides.
TEST(PrinterPortStatus, UsbPrinterToldByDriverThenPath) {
  EXPECT_EQ(devicePort("/dev/printer", 180), DeviceSink::Port::Usb);
  EXPECT_EQ(devicePort("/dev/usb/lp0", 6), DeviceSink::Port::Parallel);
  EXPECT_EQ(devicePort("/dev/usb/lp0", 0), DeviceSink::Port::Usb);
  EXPECT_EQ(devicePort("/dev/lp0", 0), DeviceSink::Port::Parallel);
}

// Only a first word that can be looked up and is not found, or a blank command, is refused. Shell
// builtins, assignments and variables pass, because the shell itself has to resolve them.
TEST(PrintCommand, StartsWhenTheShellFindsItsFirstWord) {
  EXPECT_TRUE(commandCanStart("cat > out.prn"));
  EXPECT_TRUE(commandCanStart("  /bin/cat"));
  EXPECT_TRUE(commandCanStart("exec cat"));
  EXPECT_TRUE(commandCanStart("trap '' TERM; cat"));  // the shell's own, on no PATH
  EXPECT_TRUE(commandCanStart("umask 077; cat > out.prn"));
  EXPECT_TRUE(commandCanStart("X=1 cat"));
  EXPECT_TRUE(commandCanStart("$PRINT"));
  EXPECT_FALSE(commandCanStart("no-such-print-command-here -d x"));
  EXPECT_FALSE(commandCanStart("/no/such/lp"));
  EXPECT_FALSE(commandCanStart("   "));
}

// A key wait is what ends a job.
class PrinterTest : public PcTest {
 protected:
  // Tests that install no sink count on printing to lpt1.prn, so none may be left over from the
  // test before. dir is a member and outlives this call.
  void TearDown() override {
    installPrinterSink(nullptr);
    PcTest::TearDown();
  }
  // Ignores the status of each byte, so it suits only jobs whose result is checked afterwards. The
  // cast keeps bytes from 0x80 up from turning negative where char is signed.
  void send(const std::string& bytes) {
    for (char c : bytes) biosprint(0, static_cast<uint8_t>(c), 0);
  }
  // The key is pressed first so that getch has one to return.
  void waitForKey() {
    host.press(keys::Enter);
    getch();
  }
  TempDir dir;
};

TEST_F(PrinterTest, DefaultFileTakesJobsAppendedAtEachKeyWait) {
  writeFile("lpt1.prn", "old");
  EXPECT_EQ(biosprint(2, 0, 0), 0x90);
  EXPECT_EQ(biosprint(0, 'A', 0), 0xD0) << "a byte taken is acknowledged";
  // The length is given because a string made from the bare literal would stop at the NUL.
  send(std::string("B\0\x1b\n", 4));
  waitForKey();
  EXPECT_EQ(readFile("lpt1.prn"), std::string("oldAB\0\x1b\n", 8));
  send("C");
  waitForKey();
  EXPECT_EQ(readFile("lpt1.prn"), std::string("oldAB\0\x1b\nC", 9));
  EXPECT_EQ(biosprint(2, 0, 1), kPrinterOffLine) << "no second port";
}

TEST_F(PrinterTest, FileIsReadyOnlyWhileItCanBeAppended) {
  installPrinterSink(openPrinterSink("out.prn"));
  EXPECT_EQ(biosprint(2, 0, 0), 0x90);
  EXPECT_FALSE(std::filesystem::exists("out.prn")) << "asking creates nothing";
  installPrinterSink(openPrinterSink("missing/out.prn"));
  EXPECT_EQ(biosprint(2, 0, 0), kPrinterOffLine);
  // Only these two bits are compared; the rest of the status is left open.
  EXPECT_EQ(biosprint(0, 'A', 0) & (kPrinterIoError | kPrinterTimeOut),
            kPrinterIoError | kPrinterTimeOut);
}

// Every sink says where a job went, and a failed job says nothing of the kind.
TEST_F(PrinterTest, EachSinkSaysWhereItsJobWent) {
  const char* home = getenv("HOME");
  // Copied before setenv, which may invalidate the pointer getenv returned.
  std::string oldHome = home ? home : "";
  // With HOME at the test's directory, a file below it must be reported with a tilde.
  setenv("HOME", dir.path().c_str(), 1);
  struct Case {
    std::string dest;
    const char* said;  // nullptr: the job failed, nothing is said
  } cases[] = {
      {"out.prn", "Напечатано: out.prn"},
      {dir.path().string() + "/home.prn", "Напечатано: ~/home.prn"},
      {"/dev/null", "Напечатано: /dev/null"},
      {"|cat > /dev/null", "Передано команде: cat > /dev/null"},
      {"missing/out.prn", nullptr},
      {"|exit 3", nullptr},
  };
  for (const Case& c : cases) {
    installPrinterSink(openPrinterSink(c.dest));
    send("job");
    waitForKey();
    closePrintJob();
    // Empty when the job failed, as for a command that exits with 3. The text is in CP866, so it
    // is converted before it is compared with the UTF-8 literals.
    auto said = takePrintDelivery();
    if (c.said)
      EXPECT_EQ(cp866ToUtf8(said.value_or("(nothing)")), c.said) << c.dest;
    else
      EXPECT_FALSE(said) << c.dest << " said " << cp866ToUtf8(*said);
  }
  setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(PrinterTest, HeldJobOutlastsKeyPolls) {
  send("AB");
  // A poll with bioskey(1) would otherwise end the job and write the file. After the release it is
  // the next poll that does so.
  holdPrintJob(true);
  bioskey(1);
  EXPECT_EQ(readFile("lpt1.prn"), "");
  holdPrintJob(false);
  bioskey(1);
  EXPECT_EQ(readFile("lpt1.prn"), "AB");
}

TEST_F(PrinterTest, DeviceThatCannotBeOpenedIsNotReady) {
  installPrinterSink(openPrinterSink("/dev/usb/no-such-lp"));
  EXPECT_EQ(biosprint(2, 0, 0), kPrinterOffLine);
}

TEST_F(PrinterTest, DeviceWriteErrorRefusesTheRestOfTheJob) {
  // /dev/full answers every write with "no space": a printer gone mid-job.
  installPrinterSink(openPrinterSink("/dev/full"));
  EXPECT_EQ(biosprint(2, 0, 0), 0x90) << "no driver status: the writes tell";
  // Index of the first refused byte, or -1 while none has been.
  int refused = -1;
  // The error may surface some bytes after the write that caused it, so the test allows up to
  // 10000 and does not fix the position.
  for (int i = 0; i < 10000 && refused < 0; ++i)
    if (biosprint(0, 'x', 0) & kPrinterTimeOut) refused = i;
  ASSERT_GE(refused, 0) << "the write error never came back";
  EXPECT_EQ(biosprint(0, 'x', 0), kPrinterOffLine) << "the job stays refused";
  waitForKey();
  EXPECT_EQ(biosprint(0, 'x', 0) & kPrinterTimeOut, 0) << "a new job after the key wait";
}

TEST_F(PrinterTest, PipeGetsEachJobAndIsWaitedForAtTheKeyWait) {
  // Appends, since each job runs the command anew and a plain redirect would lose the first job.
  installPrinterSink(openPrinterSink("|cat >> piped.prn"));
  EXPECT_EQ(biosprint(2, 0, 0), 0x90);
  std::string job(20000, '\0');
  // 7 is odd, so every run of 256 bytes holds each byte value once, NUL and control codes
  // included; i = 37 gives 259, stored as 3.
  for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<char>(i * 7);
  send(job);
  waitForKey();
  EXPECT_EQ(readFile("piped.prn"), job) << "whole, once the command has ended";
  send("second");
  waitForKey();
  EXPECT_EQ(readFile("piped.prn"), job + "second");
}

TEST_F(PrinterTest, PipeCommandThatCannotStartIsNotReady) {
  installPrinterSink(openPrinterSink("|no-such-print-command-here"));
  EXPECT_EQ(biosprint(2, 0, 0), kPrinterOffLine);
}

TEST_F(PrinterTest, PipeClosedByItsCommandEndsTheJobWithoutSigpipe) {
  // The command exits without reading, and exec leaves no shell behind holding the pipe's read
  // end.
  installPrinterSink(openPrinterSink("|exec true"));
  int refused = -1;
  // Bytes sent before the command exits may still be accepted into the pipe, so the refusal can
  // come late.
  for (int i = 0; i < 200000 && refused < 0; ++i)
    if (biosprint(0, 'x', 0) & kPrinterTimeOut) refused = i;
  EXPECT_GE(refused, 0) << "the closed pipe was not noticed";
  waitForKey();  // still alive: SIGPIPE did not end the program
}

TEST_F(PrinterTest, PipeCommandThatReadsNothingShowsBusyAndIsGivenUpAtOnce) {
  // Sleep keeps the read end open but never empties it, so the pipe fills without breaking.
  installPrinterSink(openPrinterSink("|exec sleep 30"));
  int busyAfter = -1;
  for (int i = 0; i < 200000 && busyAfter < 0; ++i) {
    // The status is asked before each byte, so nothing is sent once the pipe shows busy.
    if (!(biosprint(2, 0, 0) & kPrinterNotBusy))
      busyAfter = i;
    else
      biosprint(0, 'x', 0);
  }
  // Zero would mean busy before a single byte was taken, and -1 never busy; both fail.
  EXPECT_GT(busyAfter, 0) << "the full pipe never showed busy";
  abandonPrintJob();
  EXPECT_EQ(biosprint(2, 0, 0), 0x90) << "the next job may start";
}

}  // namespace
