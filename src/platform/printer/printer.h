#pragma once
// The BIOS printer service of the first parallel port over a printer sink: a
// file, a printer device or a command the bytes are piped to.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/output_target.h"
#include "platform/printer/printed_report.h"

// Status bits as the BIOS reports them.
inline constexpr int kPrinterNotBusy = 0x80;
inline constexpr int kPrinterAcknowledge = 0x40;
inline constexpr int kPrinterOutOfPaper = 0x20;
inline constexpr int kPrinterSelected = 0x10;
inline constexpr int kPrinterIoError = 0x08;
inline constexpr int kPrinterTimeOut = 0x01;
// No printer can be reached: busy, I/O error, time-out.
inline constexpr int kPrinterOffLine = kPrinterIoError | kPrinterTimeOut;

// Where the printed bytes go. A job is the bytes sent between two key waits.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // The BIOS status byte as things stand now.
  virtual uint8_t status() = 0;
  // Takes the next byte of the job; false when the sink has failed.
  virtual bool write(uint8_t byte) = 0;
  // Ends the job: what was written reaches the printer.
  virtual void closeJob() = 0;
  // Ends the job, dropping what has not gone out yet.
  virtual void abandonJob() = 0;
  // At every key wait: work that finishes on its own (a print command's
  // exit) is looked at.
  virtual void poll() {}

  // A sink that hands a job on beside the program, on a thread of its own
  // (a CUPS submission), so that the screen never waits on it unasked:
  // where the job is going (UTF-8) while it is under way, given up or not.
  // Asked on the program's thread, which is where the outcome of a job that
  // has ended is said (reportPrintFailure, reportPrintHeld).
  virtual std::optional<std::string> jobUnderWay() { return std::nullopt; }
  // Waits up to ms for the job under way to end.
  virtual void waitForJobUnderWay(unsigned /*ms*/) {}
  // Gives the job under way up: stopped, and taken back where the
  // destination has it already. Nothing is said of it afterwards.
  virtual void giveUpJobUnderWay() {}
  // A printer that lays out pages of its own takes a result as a report,
  // one job; every other one takes the ESC/P bytes of a dot-matrix printer.
  virtual bool takesReports() { return false; }
  // Prints the report as one job: where it went, or why it did not, is said
  // through reportPrintDelivery or reportPrintFailure.
  virtual void printReport(const PrintedReport&) {}
};

// A job that did not reach its destination, in CP866: where it was going
// (the --printer destination) and the cause, each a short Russian phrase.
// held: it did reach it, but waits there (a paused queue) and is not printed.
struct PrintFailure {
  std::string destination;
  std::string cause;
  bool held = false;
};

// Sinks say a failed job here, in UTF-8; the first one is kept until taken.
void reportPrintFailure(const std::string& destination, const std::string& cause);
// The same for a job that its destination holds instead of printing it.
void reportPrintHeld(const std::string& destination, const std::string& cause);
// The failure said since the last call, if any; it is said once.
std::optional<PrintFailure> takePrintFailure();

// Sinks say where a job went, in UTF-8 ("Напечатано: FILE"); the last one is
// kept until taken, and a failure said after it drops it.
void reportPrintDelivery(const std::string& where);
// A job that went to a file or a device, said by its path, the home folder
// as ~ ("Напечатано: ~/lpt1.prn"): every sink of paths says it so.
void reportPrintedTo(const std::string& path);
// Where the last job went since the last call, in CP866, if a sink said it.
std::optional<std::string> takePrintDelivery();

// What the next jobs are about, in CP866 ("Vectorium: the person's name"),
// for destinations that give a job a title.
void setPrintJobTitle(std::string title);
const std::string& printJobTitle();

// cmd 0 prints byte and returns the status, with the acknowledge bit when the
// byte was taken and time-out and I/O error when it was not; cmd 2 returns
// the status. Only port 0 has a printer. After a failed byte the rest of the
// job is refused.
int biosprint(int cmd, int byte, int port);

// The default file name, in the current directory.
inline constexpr const char* kDefaultPrinterFile = "lpt1.prn";

// "|COMMAND" pipes each job to the command; a character device (or a path
// under /dev/) or a FIFO is written raw without blocking; anything else is a
// file the jobs are appended to.
std::unique_ptr<PrinterSink> openPrinterSink(const std::string& dest);

// The program's own files, which a printer that is a file must never take a
// job into, by whatever name or link the destination reaches them: why the
// file is one of them (a short Russian phrase, UTF-8), or nullopt.
using ProgramFileCheck = std::optional<std::string> (*)(const FileIdentity&);
void keepJobsOutOf(ProgramFileCheck check);
// What the check says of the open file fd; nullopt without a check.
std::optional<std::string> programFileCause(int fd);

// nullptr goes back to the default file sink.
void installPrinterSink(std::unique_ptr<PrinterSink> sink);

// Whether the printer takes reports (see PrinterSink::takesReports).
bool printerTakesReports();
// Ends any job of bytes, then hands the report to the printer as a job of
// its own. Only for a printer that takes reports.
void printReport(const PrintedReport& report);

// The keyboard calls this before every key wait: a job with bytes in it ends.
void closePrintJob();
// Keeps the job open across the key polls of a wait for a busy printer.
void holdPrintJob(bool hold);
// Gives the job up: what has not reached the printer is dropped.
void abandonPrintJob();

// The sink's job under way beside the program (see PrinterSink), its
// destination in CP866; the waits and the giving up of it.
std::optional<std::string> printJobUnderWay();
void waitForPrintJobUnderWay(unsigned ms);
void giveUpPrintJobUnderWay();
