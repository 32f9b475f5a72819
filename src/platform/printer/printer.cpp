#include "platform/printer/printer.h"

#include <sys/stat.h>

#include <cstdlib>
#include <utility>

#include "platform/keyboard/keyboard.h"
#include "platform/printer/printer_device_sink.h"
#include "platform/printer/printer_file_sink.h"
#include "platform/printer/printer_pipe_sink.h"
#include "platform/text/cp866.h"

namespace {
bool jobOpen = false;    // bytes were sent since the last key wait
bool jobFailed = false;  // a byte was refused: the rest of the job is dropped
bool jobHeld = false;
std::optional<PrintFailure> failure;
std::optional<std::string> delivery;
std::string jobTitle;
ProgramFileCheck programFileCheck = nullptr;
// Declared last, so ended first: a job it closes at exit still has where to be said.
std::unique_ptr<PrinterSink> theSink;

// Before every key wait.
void keyWaitBegins() {
  closePrintJob();  // a key wait ends the print job, as the paper comes out
  if (theSink) theSink->poll();
}

// A key wait ends the print job, as the paper comes out.
void listenForKeyWaits() {
  addKeyWaitListener(keyWaitBegins);
}

PrinterSink& sink() {
  listenForKeyWaits();
  if (!theSink) theSink = std::make_unique<FileSink>(kDefaultPrinterFile);
  return *theSink;
}
}  // namespace

int biosprint(int cmd, int byte, int port) {
  if (port != 0) return kPrinterOffLine;
  if (cmd == 2) return sink().status();
  if (cmd != 0) return sink().status();  // initialise: nothing to reset
  if (jobFailed) return kPrinterOffLine;
  jobOpen = true;
  if (!sink().write(static_cast<uint8_t>(byte))) {
    jobFailed = true;
    sink().abandonJob();
    return kPrinterOffLine;
  }
  return sink().status() | kPrinterAcknowledge;
}

void keepJobsOutOf(ProgramFileCheck check) {
  programFileCheck = check;
}

std::optional<std::string> programFileCause(int fd) {
  std::optional<FileIdentity> file = identityOf(fd);
  if (!programFileCheck || !file) return std::nullopt;
  return programFileCheck(*file);
}

std::unique_ptr<PrinterSink> openPrinterSink(const std::string& dest) {
  if (dest.starts_with("|")) return std::make_unique<PipeSink>(dest.substr(1));
  struct stat st {};
  // A FIFO is written like a device: a reader that is missing or stops
  // reading shows as a printer that is off line or busy, never blocks.
  bool isDevice = stat(dest.c_str(), &st) == 0 ? S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)
                                               : dest.starts_with("/dev/");
  if (isDevice) return std::make_unique<DeviceSink>(dest);
  return std::make_unique<FileSink>(dest.empty() ? kDefaultPrinterFile : dest);
}

void installPrinterSink(std::unique_ptr<PrinterSink> sink) {
  listenForKeyWaits();
  theSink = std::move(sink);
  jobOpen = jobFailed = jobHeld = false;
  failure.reset();
  delivery.reset();
}

void closePrintJob() {
  if (jobHeld) return;
  if (jobOpen && !jobFailed) sink().closeJob();
  jobOpen = jobFailed = false;
}

void holdPrintJob(bool hold) {
  jobHeld = hold;
}

void abandonPrintJob() {
  if (jobOpen && !jobFailed) sink().abandonJob();
  jobOpen = jobFailed = false;
}

void reportPrintFailure(const std::string& destination, const std::string& cause) {
  delivery.reset();  // a job that failed went nowhere
  if (!failure) failure = PrintFailure{utf8ToCp866Lossy(destination), utf8ToCp866Lossy(cause)};
}

void reportPrintHeld(const std::string& destination, const std::string& cause) {
  if (!failure)
    failure = PrintFailure{utf8ToCp866Lossy(destination), utf8ToCp866Lossy(cause), true};
}

std::optional<std::string> printJobUnderWay() {
  auto destination = sink().jobUnderWay();
  if (destination) *destination = utf8ToCp866Lossy(*destination);
  return destination;
}

void waitForPrintJobUnderWay(unsigned ms) {
  sink().waitForJobUnderWay(ms);
}

void giveUpPrintJobUnderWay() {
  sink().giveUpJobUnderWay();
}

std::optional<PrintFailure> takePrintFailure() {
  return std::exchange(failure, std::nullopt);
}

void reportPrintDelivery(const std::string& where) {
  delivery = utf8ToCp866Lossy(where);
}

void reportPrintedTo(const std::string& path) {
  const char* home = std::getenv("HOME");
  std::string h = home ? home : "";
  bool inHome = !h.empty() && h != "/" && path.starts_with(h + "/");
  reportPrintDelivery("Напечатано: " + (inHome ? "~" + path.substr(h.size()) : path));
}

std::optional<std::string> takePrintDelivery() {
  return std::exchange(delivery, std::nullopt);
}

bool printerTakesReports() {
  return sink().takesReports();
}

void printReport(const PrintedReport& report) {
  closePrintJob();
  sink().printReport(report);
}

void setPrintJobTitle(std::string title) {
  jobTitle = std::move(title);
}

const std::string& printJobTitle() {
  return jobTitle;
}
