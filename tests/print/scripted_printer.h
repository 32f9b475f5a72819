#pragma once
// A printer whose status a test decides, byte by byte; it keeps what it is sent.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/printer/printer.h"
#include "support/scripted_host.h"

class ScriptedPrinter : public PrinterSink {
 public:
  // The status for the number of bytes taken so far; ready when unset.
  std::function<uint8_t(size_t taken)> statusFor;
  // The write that fails (0-based); none when negative.
  long failAt = -1;

  std::string bytes;
  int writes = 0;
  int closedJobs = 0;
  int abandonedJobs = 0;

  uint8_t status() override {
    // A wait that never ends would hang the test: end it as a dry script does.
    if (++polls_ > 1'000'000) throw KeysExhausted{};
    return statusFor ? statusFor(bytes.size()) : 0x90;
  }
  bool write(uint8_t byte) override {
    if (failAt >= 0 && writes++ >= failAt) return false;
    bytes += static_cast<char>(byte);
    return true;
  }
  void closeJob() override { ++closedJobs; }
  void abandonJob() override { ++abandonedJobs; }

 private:
  long polls_ = 0;
};
