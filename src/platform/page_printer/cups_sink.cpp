#include "platform/page_printer/cups_sink.h"

#include <cups/cups.h>

#include <memory>

namespace {
using Clock = std::chrono::steady_clock;
// How often a wait on the scheduler looks at the job's deadline.
constexpr double kWaitStepSeconds = 0.25;

// libcups asks at every step of a wait whether to go on waiting.
int beforeDeadline(http_t*, void* deadline) {
  return Clock::now() < *static_cast<const Clock::time_point*>(deadline);
}

struct HttpClose {
  void operator()(http_t* h) const { httpClose(h); }
};
struct DestFree {
  void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};

const char* const kNoAnswer = "служба печати CUPS не отвечает";

// The scheduler's refusal, in its own words.
std::string refused() {
  return std::string("CUPS не принял задание (") + cupsLastErrorString() + ")";
}

// Whether the scheduler has the queue (a printer or a class), asked on http
// and so within the job's deadline: libcups's own look-up of a name it does
// not find goes on to browse for printers on a connection of its own, where
// no deadline holds.
ipp_status_t queueThere(http_t* http, const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  ippDelete(cupsDoRequest(http, request, "/"));
  return cupsLastError();
}
}  // namespace

bool CupsSink::deliver(const std::string& pdf, const std::string& title, std::string& cause) {
  Clock::time_point deadline = Clock::now() + answerWait_;
  std::unique_ptr<http_t, HttpClose> http(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                   static_cast<int>(answerWait_.count()), nullptr));
  if (!http) {
    cause = kNoAnswer;
    return false;
  }
  httpSetTimeout(http.get(), kWaitStepSeconds, beforeDeadline, &deadline);
  if (!handOn(http.get(), pdf, title, cause)) {
    if (Clock::now() >= deadline) cause = kNoAnswer;
    return false;
  }
  return true;
}

bool CupsSink::handOn(http_t* http, const std::string& pdf, const std::string& title,
                      std::string& cause) {
  if (!queue_.empty()) {
    ipp_status_t there = queueThere(http, queue_);
    if (there == IPP_STATUS_ERROR_NOT_FOUND) {
      cause = "в CUPS нет очереди печати " + queue_;
      return false;
    }
    if (there > IPP_STATUS_OK_EVENTS_COMPLETE) {
      cause = there == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ? kNoAnswer : refused();
      return false;
    }
  }
  std::unique_ptr<cups_dest_t, DestFree> dest(
      cupsGetNamedDest(http, queue_.empty() ? nullptr : queue_.c_str(), nullptr));
  if (!dest) {
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
      cause = kNoAnswer;
    else
      cause = queue_.empty() ? "в CUPS не задан принтер по умолчанию"
                             : "в CUPS нет очереди печати " + queue_;
    return false;
  }
  printer_ = dest->name;
  std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(http, dest.get()));
  int jobId = 0;
  if (cupsCreateDestJob(http, dest.get(), info.get(), &jobId, title.c_str(), 0, nullptr) >
      IPP_STATUS_OK_EVENTS_COMPLETE) {
    cause = refused();
    return false;
  }
  if (cupsStartDestDocument(http, dest.get(), info.get(), jobId, title.c_str(), CUPS_FORMAT_PDF, 0,
                            nullptr, 1) != HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(http, pdf.data(), pdf.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDestDocument(http, dest.get(), info.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    cause = refused();
    cupsCancelDestJob(http, dest.get(), jobId);
    return false;
  }
  return true;
}
