#pragma once
// A printer whose status a test decides, byte by byte; it keeps what it is sent.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/printer/printer.h"
#include "support/scripted_host.h"

class ScriptedPrinter : public PrinterSink {
 public:
  // The status for the number of bytes taken so far; ready when unset.
  std::function<uint8_t(size_t taken)> statusFor;
  // The write that fails (0-based); none when negative.
  long failAt = -1;

  // A job that is handed on beside the program, as to a scheduler: under way
  // from its end until the waits for it have taken handOnMs; none when
  // negative. onWait is called at each wait; givenUp once given up under way.
  long handOnMs = -1;
  std::function<void()> onWait;
  bool givenUp = false;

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
  std::optional<std::string> jobUnderWay() override {
    if (handOnMs < 0 || closedJobs == 0 || givenUp || waitedMs_ >= handOnMs) return std::nullopt;
    return "cups:office";
  }
  void waitForJobUnderWay(unsigned ms) override {
    if (onWait) onWait();
    if (jobUnderWay()) waitedMs_ = std::min(waitedMs_ + static_cast<long>(ms), handOnMs);
  }
  void giveUpJobUnderWay() override { givenUp = givenUp || jobUnderWay(); }

 private:
  long polls_ = 0;
  long waitedMs_ = 0;
};
