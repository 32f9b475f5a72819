#include "platform/page_printer/cups_sink.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>

namespace {
using Clock = std::chrono::steady_clock;
// How often a wait on the scheduler looks at the job's deadline and at
// whether the job was given up.
constexpr double kWaitStepSeconds = 0.25;
// The most a given-up job's cancel at the scheduler may take.
constexpr int kCancelWaitMs = 1000;

enum class Outcome { Printed, Held, Failed };

struct HttpClose {
  void operator()(http_t* h) const { httpClose(h); }
};
using Http = std::unique_ptr<http_t, HttpClose>;
struct DestFree {
  void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};

const char* const kNoAnswer = "служба печати CUPS не отвечает";

// Why the scheduler took no job, in words: an answer that broke off or is
// no IPP is said as such (libcups leaves "successful-ok" or whatever file
// error it last met for them), a refusal it names by its meaning, any other
// in the scheduler's own words.
std::string refused(http_t* http) {
  const std::string refusal = "CUPS не принял задание";
  switch (const ipp_status_t status = cupsLastError()) {
    case IPP_STATUS_ERROR_INTERNAL:
      // libcups marks an answer it cannot read EINVAL; a closed or reset
      // connection by its own error.
      return httpError(http) == EINVAL ? "служба печати CUPS ответила не по протоколу"
                                       : "служба печати CUPS оборвала соединение";
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
      return kNoAnswer;
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
      return refusal + ": очередь не принимает заданий";
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
      return refusal + ": нет прав печатать в эту очередь";
    default:
      if (status <= IPP_STATUS_OK_EVENTS_COMPLETE) return "служба печати CUPS оборвала соединение";
      return refusal + " (" + cupsLastErrorString() + ")";
  }
}

}  // namespace

struct CupsSink::Submission {
  // Set before the thread starts. libcups keeps its server per thread, so
  // the program's is handed over.
  std::string queue, pdf, title;
  std::string server;
  int port;
  http_encryption_t encryption;
  std::chrono::milliseconds answerWait;

  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;     // the thread has nothing more to do
  bool givenUp = false;  // nothing is said of the job
  Outcome outcome = Outcome::Failed;
  std::string cause;
  std::string printer;  // the queue that took the job, the default one's by its name
  // Read by libcups while it connects (httpConnect2's cancel) and at each
  // step of a wait; set once, from the program's thread.
  int cancel = 0;
  // The job's connection while it is open: giving up shuts its socket, so
  // that a request waiting for its answer ends at once.
  http_t* http = nullptr;

  void cut() {
    if (http) ::shutdown(httpGetFd(http), SHUT_RDWR);
  }

  bool cancelled() { return std::atomic_ref<int>(cancel).load() != 0; }
};

namespace {

using Submission = CupsSink::Submission;

struct Wait {
  Clock::time_point deadline;
  Submission* givenUpWith;  // nullptr: a wait that is not given up
};

// libcups asks at every step of a wait whether to go on waiting.
int goOnWaiting(http_t*, void* data) {
  auto* wait = static_cast<Wait*>(data);
  return Clock::now() < wait->deadline && !(wait->givenUpWith && wait->givenUpWith->cancelled());
}

Http connect(const Submission& s, int ms, int* cancel) {
  return Http(
      httpConnect2(s.server.c_str(), s.port, nullptr, AF_UNSPEC, s.encryption, 1, ms, cancel));
}

std::string printerUri(const std::string& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.c_str());
  return uri;
}

// The scheduler's answer (nullptr for none) to a question about the queue's
// attribute, asked on http and so within the job's deadline.
ipp_t* askAboutQueue(http_t* http, const std::string& queue, const char* attribute) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
               printerUri(queue).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               attribute);
  return cupsDoRequest(http, request, "/");
}

// The queue's printer-state: IPP_PSTATE_STOPPED for a queue that is paused;
// 0 when it is not said.
int queueState(http_t* http, const std::string& queue) {
  ipp_t* response = askAboutQueue(http, queue, "printer-state");
  ipp_attribute_t* state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM);
  int value = state ? ippGetInteger(state, 0) : 0;
  ippDelete(response);
  return value;
}

// Whether the scheduler has the queue (a printer or a class): libcups's own
// look-up of a name it does not find goes on to browse for printers on a
// connection of its own, where no deadline holds.
ipp_status_t queueThere(http_t* http, const std::string& queue) {
  ippDelete(askAboutQueue(http, queue, "printer-name"));
  return cupsLastError();
}

// The job handed on over http; the job's number at the scheduler in jobId
// once it has one, and the queue's name in queue.
Outcome handOn(http_t* http, Submission& s, int& jobId, std::string& queue) {
  if (!s.queue.empty()) {
    ipp_status_t there = queueThere(http, s.queue);
    if (there == IPP_STATUS_ERROR_NOT_FOUND) {
      s.cause = "в CUPS нет очереди печати " + s.queue;
      return Outcome::Failed;
    }
    if (there > IPP_STATUS_OK_EVENTS_COMPLETE) {
      s.cause = there == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ? kNoAnswer : refused(http);
      return Outcome::Failed;
    }
  }
  std::unique_ptr<cups_dest_t, DestFree> dest(
      cupsGetNamedDest(http, s.queue.empty() ? nullptr : s.queue.c_str(), nullptr));
  if (!dest) {
    if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)
      s.cause = kNoAnswer;
    else
      s.cause = s.queue.empty() ? "в CUPS не задан принтер по умолчанию"
                                : "в CUPS нет очереди печати " + s.queue;
    return Outcome::Failed;
  }
  queue = dest->name;
  std::unique_ptr<cups_dinfo_t, InfoFree> info(cupsCopyDestInfo(http, dest.get()));
  if (cupsCreateDestJob(http, dest.get(), info.get(), &jobId, s.title.c_str(), 0, nullptr) >
      IPP_STATUS_OK_EVENTS_COMPLETE) {
    s.cause = refused(http);
    return Outcome::Failed;
  }
  if (cupsStartDestDocument(http, dest.get(), info.get(), jobId, s.title.c_str(), CUPS_FORMAT_PDF,
                            0, nullptr, 1) != HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(http, s.pdf.data(), s.pdf.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDestDocument(http, dest.get(), info.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    s.cause = refused(http);
    return Outcome::Failed;
  }
  // A paused queue takes the job and keeps it: nothing is printed yet.
  if (queueState(http, queue) == IPP_PSTATE_STOPPED) {
    s.cause = "очередь " + queue + " приостановлена, задание ждёт";
    return Outcome::Held;
  }
  return Outcome::Printed;
}

// Takes a given-up job back from the scheduler, on a connection of its own
// (the job's may be part-way through a request), within kCancelWaitMs.
void cancelAtScheduler(const Submission& s, const std::string& queue, int jobId) {
  Http http = connect(s, kCancelWaitMs, nullptr);
  if (!http) return;
  Wait wait{Clock::now() + std::chrono::milliseconds(kCancelWaitMs), nullptr};
  httpSetTimeout(http.get(), kWaitStepSeconds, goOnWaiting, &wait);
  cupsCancelJob2(http.get(), queue.c_str(), jobId, 0);
}

void submit(Submission& s) {
  cupsSetServer(s.server.c_str());
  ippSetPort(s.port);
  cupsSetEncryption(s.encryption);
  Wait wait{Clock::now() + s.answerWait, &s};
  Outcome outcome = Outcome::Failed;
  int jobId = 0;
  std::string queue;
  Http http = connect(s, static_cast<int>(s.answerWait.count()), &s.cancel);
  if (!http) {
    s.cause = kNoAnswer;
  } else {
    {
      std::lock_guard lock(s.mutex);
      s.http = http.get();
      if (s.givenUp) s.cut();
    }
    httpSetTimeout(http.get(), kWaitStepSeconds, goOnWaiting, &wait);
    outcome = handOn(http.get(), s, jobId, queue);
    if (outcome == Outcome::Failed && Clock::now() >= wait.deadline) s.cause = kNoAnswer;
    if (outcome == Outcome::Failed && jobId > 0)
      cupsCancelJob2(http.get(), queue.c_str(), jobId, 0);
  }
  {
    std::lock_guard lock(s.mutex);
    s.http = nullptr;
  }
  http.reset();
  if (s.cancelled() && jobId > 0) cancelAtScheduler(s, queue, jobId);
  {
    std::lock_guard lock(s.mutex);
    s.outcome = outcome;
    s.printer = queue;
    s.done = true;
  }
  s.ended.notify_all();
}

}  // namespace

CupsSink::CupsSink(std::string queue, Paper paper, std::chrono::milliseconds answerWait,
                   PageLayout layout)
    : PdfJobSink("cups:" + queue, paper, layout),
      queue_(std::move(queue)),
      answerWait_(answerWait) {}

CupsSink::~CupsSink() {
  if (!submission_) return;
  giveUpJobUnderWay();
  std::unique_lock lock(submission_->mutex);
  const bool ended =
      submission_->ended.wait_for(lock, kEndWait, [this] { return submission_->done; });
  lock.unlock();
  // A thread still waiting on the network keeps what it uses, and ends with
  // the process.
  if (ended)
    thread_.join();
  else
    thread_.detach();
}

bool CupsSink::deliver(const std::string& pdf, const std::string& title, const PrintedReport*,
                       std::string& cause) {
  endLastSubmission();
  auto s = std::make_shared<Submission>();
  s->queue = queue_;
  s->pdf = pdf;
  s->title = title;
  s->server = cupsServer();
  s->port = ippPort();
  s->encryption = cupsEncryption();
  s->answerWait = answerWait_;
  try {
    thread_ = std::thread([s] { submit(*s); });
  } catch (const std::system_error&) {
    cause = "не запустить передачу задания в CUPS";
    return false;
  }
  submission_ = std::move(s);
  return true;
}

void CupsSink::endLastSubmission() {
  if (!submission_) return;
  // Given up, it ends within its cancel's wait; otherwise by its deadline.
  thread_.join();
  jobUnderWay();
}

std::optional<std::string> CupsSink::jobUnderWay() {
  if (!submission_) return std::nullopt;
  {
    std::lock_guard lock(submission_->mutex);
    if (!submission_->done) return destination();
  }
  if (thread_.joinable()) thread_.join();
  const std::shared_ptr<Submission> s = std::exchange(submission_, nullptr);
  if (s->givenUp) return std::nullopt;
  if (s->outcome == Outcome::Printed)
    reportPrintDelivery("Отправлено на принтер: " + s->printer);
  else if (s->outcome == Outcome::Held)
    reportPrintHeld(destination(), s->cause);
  else
    reportPrintFailure(destination(), s->cause);
  return std::nullopt;
}

void CupsSink::waitForJobUnderWay(unsigned ms) {
  if (!submission_) return;
  std::unique_lock lock(submission_->mutex);
  submission_->ended.wait_for(lock, std::chrono::milliseconds(ms),
                              [this] { return submission_->done; });
}

void CupsSink::giveUpJobUnderWay() {
  if (!submission_) return;
  std::lock_guard lock(submission_->mutex);
  submission_->givenUp = true;
  std::atomic_ref<int>(submission_->cancel).store(1);
  submission_->cut();
}
