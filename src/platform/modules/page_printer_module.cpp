#include "platform/modules/page_printer_module.h"

#include "platform/modules/module_entries.h"
#include "platform/modules/module_loader.h"
#include "platform/printer/forwarding_sink.h"

namespace {

class PagePrinterSink : public ForwardingSink {
 public:
  PagePrinterSink(std::string destination, int paper, int layout)
      : destination_(std::move(destination)), paper_(paper), layout_(layout) {}

  // Ready, as the module's sinks are: what keeps a job from its destination
  // is said when it ends.
  uint8_t status() override {
    return sink_ ? sink_->status() : uint8_t(kPrinterNotBusy | kPrinterSelected);
  }
  bool write(uint8_t byte) override { return load() && sink_->write(byte); }
  // Asked as printing starts: the module is loaded then.
  bool takesReports() override { return load() && sink_->takesReports(); }
  void printReport(const PrintedReport& report) override {
    if (load()) sink_->printReport(report);
  }

 protected:
  PrinterSink* behind() override { return sink_.get(); }

 private:
  // Tried again at each job: a module installed meanwhile is taken.
  bool load() {
    if (sink_) return true;
    std::string cause;
    auto open = reinterpret_cast<OpenPageSinkEntry>(
        moduleEntry(kPagePrinterModuleFile, kOpenPageSinkEntry, cause));
    if (open) sink_.reset(open(destination_.c_str(), paper_, layout_));
    if (!sink_) reportPrintFailure(destination_, cause);
    return sink_ != nullptr;
  }

  std::string destination_;
  int paper_;
  int layout_;
  std::unique_ptr<PrinterSink> sink_;
};

}  // namespace

std::unique_ptr<PrinterSink> openPagePrinterSink(const std::string& destination, int paper,
                                                 int layout) {
  return std::make_unique<PagePrinterSink>(destination, paper, layout);
}
