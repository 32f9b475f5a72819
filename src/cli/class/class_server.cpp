/*
 * Serves the pupils' page, the code and result requests and the counsellor's pages over
 * libmicrohttpd. onRequest gathers a small body over several calls and hands the finished request
 * to replyTo, which checks the path and chooses between counsellorReply, the two /api/ requests
 * and the page files in memory. Those build a Reply, and send turns it into a response with the
 * common headers. The pool's threads share one ClassServer, passed as a bare pointer, so it and
 * its room must outlive the daemon. startClassServer fills server.daemon, and stopClassServer ends
 * it.
 */
#include "cli/class/class_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include "cli/class/access_codes.h"
#include "cli/class/class_report.h"
#include "cli/class/counsellor_page.h"
#include "cli/class/wrong_code_brake.h"
#include "platform/files/posix_file.h"
#include "platform/text/json_string.h"

namespace {

// Requests run on these threads at the same time. pageFiles and resultsName are read without a
// lock, so they must not change while the server runs.
constexpr unsigned kThreads = 8;
constexpr const char* kCounsellorPrefix = "/counsellor/";

struct Reply {
  unsigned status;
  std::string body;
  std::string type = "application/json; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;
};

// The body ends in "}" and a newline, and replyTo puts a further field in front of those two
// characters, so this ending cannot change alone.
Reply message(unsigned status, const std::string& text, const std::string& status_word) {
  return {status,
          "{\"status\":" + jsonString(status_word) + ",\"message\":" + jsonString(text) + "}\n"};
}

// Too many wrong tries (of what) from one address: when to try again.
Reply braked(const char* what, int wait) {
  Reply r =
      message(429,
              std::string("Слишком много неверных ") + what +
                  " с этого компьютера. Попробуйте снова через " + std::to_string(wait) + " с.",
              "wait");
  r.headers.emplace_back("Retry-After", std::to_string(wait));
  return r;
}

Reply wrongMethod(const char* only) {
  return message(405, std::string("Этот запрос принимается только как ") + only + ".", "method");
}

// The flag result tells a sent result from a typed code, which share Accepted but need different
// words. AlreadyHeld gives the same 200 and "saved" as a new result, so a repeated send ends like
// the first. NotWritten leaves the switch for the 503 below, whose "retry" differs from the final
// refusals.
Reply outcomeReply(const Outcome& o, bool result) {
  switch (o.answer) {
    case Answer::Accepted:
      return message(200, result ? "Результат записан у консультанта." : "Код принят.",
                     result ? "saved" : "ok");
    case Answer::AlreadyHeld:
      return message(200, "Результат уже записан у консультанта.", "saved");
    case Answer::WrongCode:
      return message(403, "Такого кода нет. Проверьте код на листке и наберите его ещё раз.",
                     "wrong");
    case Answer::SpentCode:
      return message(409,
                     "Этот код уже использован: результат по нему записан. Попросите у "
                     "консультанта новый код.",
                     "spent");
    case Answer::Ended:
      return message(410, "Тестирование класса закончено: коды больше не действуют.", "ended");
    case Answer::Braked:
      return braked("кодов", o.waitSeconds);
    case Answer::NotRecord:
      return message(400, "Это не запись результата (" + o.why + "). Ничего не записано.",
                     "norecord");
    case Answer::NotWritten:
      break;
  }
  return message(503, "Результат пока не записан: " + o.why + ". Страница пришлёт его снова.",
                 "retry");
}

// The log says when a result came and where it went, never whose it is.
void logResult(unsigned number) {
  char when[16] = "";
  std::time_t now = std::time(nullptr);
  std::tm local{};
  // When the local time cannot be had, when stays an empty string and the line is printed without
  // it.
  if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%H:%M:%S", &local);
  std::printf("%s результат записан: запись № %u\n", when, number);
}

Reply notFound() {
  return message(404, "Такого файла у страницы нет.", "notfound");
}

// A path the page's files and the server's requests never have: the server
// keeps paths as sent (nothing decoded), so a '%' is refused with the rest.
bool plainPath(const std::string& url) {
  if (url.empty() || url[0] != '/' || url.find("..") != std::string::npos ||
      url.find("//") != std::string::npos)
    return false;
  // "/img/a-1.png" passes, while "/a%2Fb" and "/a b" do not. The cast is needed because isalnum is
  // undefined for the negative values a char may have.
  for (char c : url)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '.' || c == '-' ||
          c == '_'))
      return false;
  return true;
}

// Lives from the first onRequest call for a request to onCompleted. body stops growing at the
// bound, so seen, not body.size(), tells whether the request was too large.
struct Request {
  std::string body;
  size_t seen = 0;  // bytes of the body so far, kept or not
};

// With the bound of 256, a body of 257 to 65536 bytes is read, dropped and answered with 413; one
// byte more closes the connection with no answer.
constexpr size_t kMaxDiscardedBody = 64 * 1024;

std::string peerOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info =
      MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  return brakeAddressOf(info ? info->client_addr : nullptr);
}

// A header that is missing and one that is empty both come back as "".
std::string headerOf(MHD_Connection* connection, const char* name) {
  const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
  return value ? value : "";
}

std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

Reply endReply(ClassRoom& room) {
  if (!endSession(room)) return message(500, "Файл сеанса не записан.", "failed");
  return message(200, "Тестирование закончено: неиспользованные коды больше не действуют.",
                 "ended");
}

Reply counsellorReply(ClassServer& server, const std::string& url, const std::string& method,
                      const std::string& peer) {
  ClassRoom& room = *server.room;
  // For "/counsellor/abc/state" rest is "abc/state", secret is "abc" and part below is "state".
  // With no second slash, secret is the whole of rest.
  std::string rest = url.substr(std::strlen(kCounsellorPrefix));
  size_t slash = rest.find('/');
  std::string secret = rest.substr(0, slash);
  // This is the same brake that liveCode uses, so wrong secrets and wrong codes from one address
  // count together. It is asked before the secret is compared, so a waiting address is refused
  // even with the right one.
  if (int wait = room.brake.waitFor(peer)) return braked("адресов", wait);
  if (!sameSecret(secret, room.session.secret)) {
    room.brake.wrong(peer);
    return message(403,
                   "Неверный адрес страницы консультанта. После перезапуска vectorium-class "
                   "адрес новый: он напечатан при запуске.",
                   "forbidden");
  }
  // Without the final slash a browser would resolve a relative "state" to "/counsellor/state" and
  // lose the secret from the path.
  if (slash == std::string::npos)
    return {301, "", "text/plain; charset=utf-8", {{"Location", url + "/"}}};
  const std::string part = rest.substr(slash + 1);
  // Ending takes a POST, so merely opening or preloading the address does not end the session.
  if (part == "end") return method == "POST" ? endReply(room) : wrongMethod("POST");
  if (method != "GET") {
    // A known part asked for with another method gets 405, an unknown one 404. A part added below
    // has to be added here too. HEAD counts as another method here, unlike for the page files.
    static constexpr std::string_view kParts[] = {"",      "counsellor.js", "counsellor.css",
                                                  "state", "results",       "report.pdf"};
    return std::ranges::find(kParts, part) != std::end(kParts) ? wrongMethod("GET") : notFound();
  }
  if (part.empty()) return {200, counsellorHtml(), "text/html; charset=utf-8"};
  if (part == "counsellor.js") return {200, counsellorScript(), "text/javascript; charset=utf-8"};
  if (part == "counsellor.css") return {200, counsellorStyle(), "text/css; charset=utf-8"};
  if (part == "state") return {200, sessionTableJson(room)};
  if (part == "results") {
    std::vector<uint8_t> bytes;
    Fd file = openRegularFile(AT_FDCWD, room.resultsPath.c_str());
    if (!file.ok() || !readWhole(file.get(), bytes))
      return message(404, "Файла результатов ещё нет: он появится с первым результатом.",
                     "notfound");
    return {200,
            std::string(bytes.begin(), bytes.end()),
            "application/octet-stream",
            {{"Content-Disposition", "attachment; filename=\"" + server.resultsName + "\""}}};
  }
  // classReport waits for its child process, so this request holds its thread until the report is
  // done.
  if (part == "report.pdf") {
    std::string pdf, why;
    if (!classReport(room, pdf, why)) return message(500, why, "failed");
    return {200,
            pdf,
            "application/pdf",
            {{"Content-Disposition", "attachment; filename=\"class-report.pdf\""}}};
  }
  return notFound();
}

Reply replyTo(ClassServer& server, MHD_Connection* connection, const std::string& url,
              const std::string& method, const Request& request) {
  // The path is checked before the branches below, so they can cut it up without meeting "..",
  // "//" or an encoded character.
  if (!plainPath(url))
    return message(400, "Неверный адрес: в нём «..», «%» или другие недопустимые знаки.",
                   "badpath");
  const std::string peer = peerOf(connection);
  if (url.starts_with(kCounsellorPrefix)) return counsellorReply(server, url, method, peer);
  if (url == "/api/code" || url == "/api/result") {
    if (method != "POST") return wrongMethod("POST");
    if (url == "/api/code") {
      Reply r = outcomeReply(checkCode(*server.room, peer, request.body), false);
      // The code as the page names the pupil's folder after it.
      if (r.status == 200)
        r.body.insert(r.body.size() - 2, ",\"code\":" + jsonString(normalizedCode(request.body)));
      return r;
    }
    const Outcome taken = takeResult(*server.room, peer, headerOf(connection, "X-Vectorium-Code"),
                                     bytesOf(request.body));
    // Only a new record is logged: for AlreadyHeld nothing was appended and number is 0.
    if (taken.answer == Answer::Accepted) logResult(taken.number);
    return outcomeReply(taken, true);
  }
  // HEAD takes the same way as GET, and libmicrohttpd leaves the body out of the answer.
  if (method != "GET" && method != "HEAD")
    return message(405, "Этот запрос здесь не принимается.", "method");
  // The name is only a key in the map, so "/css/a.css" looks up "css/a.css" and the request does
  // not reach the disk.
  const std::string name = url == "/" ? "index.html" : url.substr(1);
  auto it = server.pageFiles.find(name);
  if (it == server.pageFiles.end()) return notFound();
  return {200, it->second.bytes, it->second.type};
}

MHD_Result send(MHD_Connection* connection, const Reply& reply) {
  // The bytes must be copied, because the response may go out after this call has returned and the
  // Reply is gone.
  MHD_Response* response = MHD_create_response_from_buffer(
      reply.body.size(), const_cast<char*>(reply.body.data()), MHD_RESPMEM_MUST_COPY);
  if (!response) return MHD_NO;
  // The page's own origin only: its scripts, its WebAssembly, its requests.
  MHD_add_response_header(
      response, "Content-Security-Policy",
      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self' data:; "
      "img-src 'self' data: blob:; object-src 'none'; base-uri 'none'; "
      "frame-ancestors 'none'; form-action 'none'");
  // The counsellor's address contains the secret, and without this header a browser could pass it
  // on as the referrer.
  MHD_add_response_header(response, "Referrer-Policy", "no-referrer");
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  MHD_add_response_header(response, "X-Frame-Options", "DENY");
  MHD_add_response_header(response, "Cross-Origin-Opener-Policy", "same-origin");
  MHD_add_response_header(response, "Cross-Origin-Resource-Policy", "same-origin");
  MHD_add_response_header(response, "Cache-Control", "no-store");
  MHD_add_response_header(response, "Content-Type", reply.type.c_str());
  for (const auto& [name, value] : reply.headers)
    MHD_add_response_header(response, name.c_str(), value.c_str());
  MHD_Result queued = MHD_queue_response(connection, reply.status, response);
  // This gives up only our own reference; a queued response is kept by the library until it has
  // been sent.
  MHD_destroy_response(response);
  return queued;
}

Reply tooLarge() {
  return message(413,
                 "Запрос слишком большой: принимается не больше " +
                     std::to_string(kMaxRequestBody) + " байт. Ничего не записано.",
                 "toolarge");
}

// libmicrohttpd calls this several times for one request: first with only the headers and an empty
// *context, then once for each piece of the body, and last with *uploadSize 0, when the answer is
// made. A request with no body has just the first and the last call.
MHD_Result onRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                     const char*, const char* upload, size_t* uploadSize, void** context) {
  ClassServer& server = *static_cast<ClassServer*>(cls);
  auto* request = static_cast<Request*>(*context);
  if (!request) {
    // A body said to be large is refused before any of it is read.
    const std::string length = headerOf(connection, "Content-Length");
    // More than 9 characters are refused by length alone, before any conversion to a number. A
    // stated 256 goes on, 257 is refused. *context is still null on this way out, which
    // onCompleted allows for.
    if (!length.empty() &&
        (length.size() > 9 || std::strtoul(length.c_str(), nullptr, 10) > kMaxRequestBody))
      return send(connection, tooLarge());
    *context = new Request;
    return MHD_YES;
  }
  if (*uploadSize != 0) {
    // A body of no stated length is read past the bound only to answer it,
    // and not far: a sender that goes on loses the connection.
    request->seen += *uploadSize;
    // Setting *uploadSize to 0 tells the library that the piece was used up. With pieces of 200
    // and 100 bytes, body keeps the first 200 and seen reaches 300, so the last call answers 413
    // and the cut body is not processed.
    if (request->seen > kMaxRequestBody) {
      *uploadSize = 0;
      return request->seen > kMaxDiscardedBody ? MHD_NO : MHD_YES;
    }
    request->body.append(upload, *uploadSize);
    *uploadSize = 0;
    return MHD_YES;
  }
  if (request->seen > kMaxRequestBody) return send(connection, tooLarge());
  return send(connection, replyTo(server, connection, url, method, *request));
}

// This also runs for requests that break off before an answer, so the Request is freed here and
// not in onRequest. Deleting null does nothing.
void onCompleted(void*, MHD_Connection*, void** context, MHD_RequestTerminationCode) {
  delete static_cast<Request*>(*context);
  *context = nullptr;
}

// Paths stay as the client sent them: nothing is decoded, so no encoded
// form of "..", "/" or a NUL is ever seen as one.
size_t keepAsSent(void*, MHD_Connection*, char* s) {
  return std::strlen(s);
}

}  // namespace

bool startClassServer(ClassServer& server, const ServerPlace& place, unsigned& port,
                      std::string& why) {
  sockaddr_in6 any6{};
  sockaddr_in v4{};
  const sockaddr* address = nullptr;
  unsigned flags = MHD_USE_INTERNAL_POLLING_THREAD | MHD_USE_AUTO;
  // One IPv6 socket with dual stack takes IPv4 clients as well, so no second daemon is needed for
  // them.
  if (place.address.empty() || place.address == "::") {
    any6.sin6_family = AF_INET6;
    any6.sin6_port = htons(static_cast<uint16_t>(place.port));
    any6.sin6_addr = in6addr_any;
    address = reinterpret_cast<const sockaddr*>(&any6);
    flags |= MHD_USE_DUAL_STACK;
  } else if (inet_pton(AF_INET, place.address.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    v4.sin_port = htons(static_cast<uint16_t>(place.port));
    address = reinterpret_cast<const sockaddr*>(&v4);
  } else if (inet_pton(AF_INET6, place.address.c_str(), &any6.sin6_addr) == 1) {
    any6.sin6_family = AF_INET6;
    any6.sin6_port = htons(static_cast<uint16_t>(place.port));
    address = reinterpret_cast<const sockaddr*>(&any6);
    flags |= MHD_USE_IPv6;
  } else {
    why = "неверный адрес в --listen: " + place.address;
    return false;
  }
  // The address and port come from the sockaddr. The options are variadic, so each value must have
  // the exact type the library reads: unsigned for the thread, connection and timeout numbers,
  // size_t for the memory limit. A plain int in its place would not be converted.
  MHD_Daemon* daemon =
      MHD_start_daemon(flags, static_cast<uint16_t>(place.port), nullptr, nullptr, &onRequest,
                       &server, MHD_OPTION_SOCK_ADDR, address, MHD_OPTION_THREAD_POOL_SIZE,
                       kThreads, MHD_OPTION_CONNECTION_LIMIT, 2048u, MHD_OPTION_CONNECTION_TIMEOUT,
                       30u, MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<size_t>(32 * 1024),
                       MHD_OPTION_UNESCAPE_CALLBACK, &keepAsSent, nullptr,
                       MHD_OPTION_NOTIFY_COMPLETED, &onCompleted, nullptr, MHD_OPTION_END);
  if (!daemon) {
    why = "не удалось слушать " + (place.address.empty() ? std::string("*") : place.address) + ":" +
          std::to_string(place.port) + " (порт занят или нет такого адреса)";
    return false;
  }
  // With place.port 0 the system picks the port, and only the daemon can tell which; the requested
  // one is the fallback.
  const MHD_DaemonInfo* info = MHD_get_daemon_info(daemon, MHD_DAEMON_INFO_BIND_PORT);
  port = info ? info->port : place.port;
  server.daemon = daemon;
  return true;
}

void stopClassServer(ClassServer& server) {
  // The null check and the reset allow a call after a failed start, or a second call. Stopping
  // joins the server's threads, so the room may be destroyed only after this.
  if (server.daemon) MHD_stop_daemon(static_cast<MHD_Daemon*>(server.daemon));
  server.daemon = nullptr;
}
