#pragma once
// A printer device: a parallel port (/dev/lp0) or a USB printer
// (/dev/usb/lp0), written raw.

#include <chrono>
#include <string>

#include "platform/printer/printer.h"
#include "platform/printer/printer_output.h"

class DeviceSink : public PrinterSink {
 public:
  enum class Port { Parallel, Usb };

  explicit DeviceSink(std::string path) : path_(std::move(path)) {}
  ~DeviceSink() override;

  // From the driver's status, not ready while the device cannot be opened;
  // busy while the printer does not take the bytes held for it.
  uint8_t status() override;
  bool write(uint8_t byte) override;
  void closeJob() override;
  void abandonJob() override;

 private:
  bool openDevice();
  void closeDevice();
  // The job failed: said, and the device let go.
  void fail();

  std::string path_;
  int fd_ = -1;
  Port port_ = Port::Parallel;
  bool inJob_ = false;
  bool lastWriteWentThrough_ = true;
  // The driver's status, read again only after a while within a job: a USB
  // printer answers each read over the bus.
  int driverStatus_ = -1;  // -1: the driver has none
  std::chrono::steady_clock::time_point driverStatusRead_;
  PrinterOutput output_;
};

// The USB printer driver's major number, else the path, tells the two apart.
DeviceSink::Port devicePort(const std::string& path, unsigned major);
