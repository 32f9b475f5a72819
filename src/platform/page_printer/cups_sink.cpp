#include "platform/page_printer/cups_sink.h"

#include <cups/cups.h>

#include <memory>

namespace {
// A scheduler that does not answer in this long is not running.
constexpr int kConnectTimeoutMs = 5000;

struct HttpClose {
  void operator()(http_t* h) const { httpClose(h); }
};
struct DestFree {
  void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};

std::string refused(const char* what) {
  return std::string(what) + " (" + cupsLastErrorString() + ")";
}
}  // namespace

bool CupsSink::deliver(const std::string& pdf, const std::string& title, std::string& cause) {
  std::unique_ptr<http_t, HttpClose> http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                                       cupsEncryption(), 1, kConnectTimeoutMs,
                                                       nullptr));
  if (!http) {
    cause = "служба печати CUPS не отвечает";
    return false;
  }
  std::unique_ptr<cups_dest_t, DestFree> dest(
      cupsGetNamedDest(http.get(), queue_.empty() ? nullptr : queue_.c_str(), nullptr));
  if (!dest) {
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
      cause = "служба печати CUPS не отвечает";
    else
      cause = queue_.empty() ? "в CUPS не задан принтер по умолчанию"
                             : "в CUPS нет очереди печати " + queue_;
    return false;
  }
  std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(http.get(), dest.get()));
  int jobId = 0;
  if (cupsCreateDestJob(http.get(), dest.get(), info.get(), &jobId, title.c_str(), 0, nullptr) >
      IPP_STATUS_OK_EVENTS_COMPLETE) {
    cause = refused("CUPS не принял задание");
    return false;
  }
  if (cupsStartDestDocument(http.get(), dest.get(), info.get(), jobId, title.c_str(),
                            CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(http.get(), pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDestDocument(http.get(), dest.get(), info.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    cause = refused("CUPS не принял задание");
    cupsCancelDestJob(http.get(), dest.get(), jobId);
    return false;
  }
  return true;
}
