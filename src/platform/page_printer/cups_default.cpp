/*
 * Asks the scheduler for its default queue over a connection of its own. One deadline, taken
 * before connecting, also limits the wait for the answer, so a slow connection leaves less time
 * for the request.
 */
#include "platform/page_printer/cups_default.h"

#include <cups/cups.h>

namespace {
using Clock = std::chrono::steady_clock;

// Nonzero tells libcups to go on waiting, zero to give the request up.
int beforeDeadline(http_t*, void* deadline) {
  return Clock::now() < *static_cast<const Clock::time_point*>(deadline);
}
}  // namespace

std::optional<std::string> cupsDefaultPrinter(std::chrono::milliseconds wait) {
  Clock::time_point deadline = Clock::now() + wait;
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              static_cast<int>(wait.count()), nullptr);
  if (!http) return std::nullopt;
  httpSetTimeout(http, 0.25, beforeDeadline, &deadline);
  std::optional<std::string> name;
  // Only the scheduler's own default: with none, libcups would go on to
  // browse the network for printers, where no deadline holds.
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-name");
  // cupsDoRequest frees the request itself, so only the answer is deleted here, after the name has
  // been copied out of it.
  if (ipp_t* answer = cupsDoRequest(http, request, "/")) {
    if (ipp_attribute_t* a = ippFindAttribute(answer, "printer-name", IPP_TAG_NAME))
      name = ippGetString(a, 0, nullptr);
    ippDelete(answer);
  }
  httpClose(http);
  return name;
}
