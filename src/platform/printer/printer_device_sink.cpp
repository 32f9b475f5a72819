#include "platform/printer/printer_device_sink.h"

#include <fcntl.h>
#if __has_include(<linux/lp.h>)  // not in a browser, which has no printer devices
#include <linux/lp.h>
#endif
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>

#include "platform/files/system_error_text.h"
#include "platform/printer/printer_port_status.h"

namespace {
constexpr unsigned kParallelMajor = 6;
constexpr unsigned kUsbMiscMajor = 180;
// A printer that takes nothing for this long at the end of a job has gone.
constexpr auto kDriverStatusAge = std::chrono::milliseconds(50);
}  // namespace

DeviceSink::Port devicePort(const std::string& path, unsigned major) {
  if (major == kUsbMiscMajor) return DeviceSink::Port::Usb;
  if (major == kParallelMajor) return DeviceSink::Port::Parallel;
  return path.find("usb") != std::string::npos ? DeviceSink::Port::Usb : DeviceSink::Port::Parallel;
}

DeviceSink::~DeviceSink() {
  closeJob();
}

bool DeviceSink::openDevice() {
  if (fd_ >= 0) return true;
  // Non-blocking: the parallel driver then opens an off-line printer for its
  // status, and writes return at once instead of waiting for the paper.
  fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) return false;
  struct stat st {};
  unsigned major = fstat(fd_, &st) == 0 && S_ISCHR(st.st_mode) ? major(st.st_rdev) : 0;
  port_ = devicePort(path_, major);
  lastWriteWentThrough_ = true;
  return true;
}

void DeviceSink::closeDevice() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  inJob_ = false;
  output_.clear();
}

uint8_t DeviceSink::status() {
  if (!openDevice()) return kPrinterOffLine;
  if (output_.full()) {
    auto r = output_.flush(fd_);
    if (r == PrinterOutput::Result::Failed) {
      fail();
      return kPrinterOffLine;
    }
    lastWriteWentThrough_ = r == PrinterOutput::Result::Done;
  }
  auto now = std::chrono::steady_clock::now();
  if (!inJob_ || now - driverStatusRead_ >= kDriverStatusAge) {
#ifdef LPGETSTATUS
    int raw = 0;
    driverStatus_ = ioctl(fd_, LPGETSTATUS, &raw) == 0 ? (raw & 0xFF) : -1;
#else
    driverStatus_ = -1;
#endif
    driverStatusRead_ = now;
  }
  uint8_t s;
  if (driverStatus_ >= 0) {
    auto raw = static_cast<uint8_t>(driverStatus_);
    s = port_ == Port::Usb ? biosStatusFromUsb(raw, lastWriteWentThrough_)
                           : biosStatusFromParallel(raw);
  } else {
    // No status from this driver: only the writes tell.
    s = static_cast<uint8_t>(kPrinterSelected | (lastWriteWentThrough_ ? kPrinterNotBusy : 0));
  }
  // Within a job the driver paces the bytes itself, and the printer's busy
  // line comes and goes with every one of them: busy is then a printer that
  // has not taken what is held for it.
  if (inJob_)
    s = static_cast<uint8_t>((s & ~kPrinterNotBusy) | (output_.full() ? 0 : kPrinterNotBusy));
  if (!inJob_) closeDevice();  // a status look does not keep the device
  return s;
}

bool DeviceSink::write(uint8_t byte) {
  if (!openDevice()) {
    reportPrintFailure(path_, systemErrorText(errno));
    return false;
  }
  inJob_ = true;
  output_.add(byte);
  if (!output_.full()) return true;
  auto r = output_.flush(fd_);
  lastWriteWentThrough_ = r == PrinterOutput::Result::Done;
  if (r == PrinterOutput::Result::Failed) fail();
  return r != PrinterOutput::Result::Failed;
}

void DeviceSink::closeJob() {
  bool job = fd_ >= 0 && inJob_;
  if (job && output_.drain(fd_, PrinterOutput::kCloseStallMs) == PrinterOutput::Result::Failed)
    return fail();
  closeDevice();
  if (job) reportPrintedTo(path_);
}

void DeviceSink::fail() {
  reportPrintFailure(path_, systemErrorText(output_.error()));
  closeDevice();
}

void DeviceSink::abandonJob() {
  closeDevice();
}
