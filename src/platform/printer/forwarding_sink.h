#pragma once
// A sink that stands for another one, loaded or chosen at the first job
// that needs it: what concerns a job already under way goes to the sink
// behind it, and nothing happens while there is none yet.

#include <optional>
#include <string>

#include "platform/printer/printer.h"

class ForwardingSink : public PrinterSink {
 public:
  void closeJob() override {
    if (PrinterSink* s = behind()) s->closeJob();
  }
  void abandonJob() override {
    if (PrinterSink* s = behind()) s->abandonJob();
  }
  void poll() override {
    if (PrinterSink* s = behind()) s->poll();
  }
  std::optional<std::string> jobUnderWay() override {
    PrinterSink* s = behind();
    return s ? s->jobUnderWay() : std::nullopt;
  }
  void waitForJobUnderWay(unsigned ms) override {
    if (PrinterSink* s = behind()) s->waitForJobUnderWay(ms);
  }
  void giveUpJobUnderWay() override {
    if (PrinterSink* s = behind()) s->giveUpJobUnderWay();
  }

 protected:
  // The sink behind this one; nullptr while none has been loaded or chosen.
  virtual PrinterSink* behind() = 0;
};
