// vectorium-class: a class tested at once, from the counsellor's computer.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include "cli/class/access_codes.h"
#include "cli/class/class_options.h"
#include "cli/class/class_server.h"
#include "cli/class/code_sheet.h"
#include "cli/class/network_addresses.h"
#include "cli/results/diagnosis_text.h"
#include "model/results_file_diagnosis.h"
#include "model/results_file_format.h"
#include "platform/desktop/desktop_start.h"
#include "platform/files/file_place.h"
#include "platform/files/posix_file.h"
#include "platform/files/system_error_text.h"

namespace {

// Returns the exit code, so a caller can report and leave in one statement.
int failed(const std::string& message) {
  std::fprintf(stderr, "vectorium-class: %s\n", message.c_str());
  return 1;
}

// The results file must take results: absent (the first makes it) or sound.
bool resultsFileTakesResults(const std::string& path, std::string& why) {
  Fd file = openRegularFile(AT_FDCWD, path.c_str());
  if (!file.ok()) {
    // Any other cause, such as missing rights, stops the start before codes are made for a file
    // that cannot take their results.
    if (errno == ENOENT) return true;
    why = "не прочесть " + path + ": " + systemErrorText(errno);
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!readWhole(file.get(), bytes, kMaxResultsFileSize + 1)) {
    why = "не прочесть " + path + ": " + systemErrorText(errno);
    return false;
  }
  if (checkResultsFile(bytes)) return true;
  // checkResultsFile only tells whether the file is sound; the diagnosis is made for the message
  // alone.
  why = path + " повреждён: " + diagnosisText(diagnoseResultsFile(bytes)) +
        "\nПроверка: vectorium-results check; исправление: vectorium-results repair OUT";
  return false;
}

// Only one server for a session: the lock ends with the process.
bool lockSession(const std::string& sessionPath, Fd& lock) {
  // For results file "r.dat" the session is "r.dat.class" and the lock ".r.dat.class.lock". The
  // lock needs a file of its own: writeSession replaces the session file, and a lock on the old
  // one would not pass to the new.
  const FilePlace place = placeOf(sessionPath);
  lock = Fd(::open((place.folder + "/." + place.name + ".lock").c_str(),
                   O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  // LOCK_NB answers at once instead of waiting for the other server to end. The lock belongs to
  // the open descriptor, so a lock file left on disk blocks nobody, and the caller must keep lock
  // open as long as the session is its own.
  return lock.ok() && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0;
}

// The session to go on with, or a new one; 0 or the exit code.
int openSession(const ClassOptions& options, ClassRoom& room) {
  ClassSession& session = room.session;
  // A fresh start counts as a missing file: the old session is not even read, so a damaged or
  // ended one does not stand in the way, and writeSession below replaces it.
  SessionRead read = options.fresh ? SessionRead::Missing : readSession(room.sessionPath, session);
  if (read == SessionRead::Failed)
    return failed("не прочесть " + room.sessionPath + ": " + systemErrorText(errno));
  if (read == SessionRead::Damaged)
    return failed(room.sessionPath + " — не файл сеанса vectorium-class; новый сеанс: --new");
  if (read == SessionRead::Read) {
    if (session.ended)
      return failed("тестирование этого сеанса закончено (" + room.sessionPath +
                    "); новое: vectorium-class --new");
    // The kept session wins over the options. With 25 codes in the file and 30 asked for, the 25
    // go on and the message says so.
    if ((options.pupilsGiven && options.pupils != session.codes.size()) ||
        (options.titleGiven && options.title != session.title))
      std::printf("Продолжается прежний сеанс: %zu кодов, «%s». Новый сеанс: --new.\n",
                  session.codes.size(), session.title.c_str());
    else
      std::printf("Продолжается прежний сеанс (%s).\n", room.sessionPath.c_str());
    // A stop midway can leave codes Pending. They are settled before the server starts and new
    // results can come.
    if (!settlePending(room))
      return failed("не записан " + room.sessionPath + ": " + systemErrorText(errno));
  } else {
    if (!newSession(options.pupils, options.title, session))
      return failed("системный источник случайных чисел не ответил: коды не созданы");
    // Written before any code is shown or printed, so that each code handed out is still known
    // after a restart.
    if (!writeSession(room.sessionPath, session))
      return failed("не записан " + room.sessionPath + ": " + systemErrorText(errno));
  }
  // Replaces the secret for a continued session and a new one alike, so the page's address from an
  // earlier run stops working. The change is made in memory only here; readSession still demands a
  // secret in the file, though the one it reads is not used.
  session.secret = makeSecret();
  if (session.secret.empty())
    return failed("системный источник случайных чисел не ответил: нет ключа консультанта");
  return 0;
}

// What the codes must never be written over: the results file, the files
// named after it (the session, the unsaved results), the session's lock and
// the interpretation file beside it.
std::vector<FileIdentity> filesBesideResults(const std::string& resultsPath) {
  const FilePlace place = placeOf(resultsPath);
  std::vector<FileIdentity> keep;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(place.folder, ignored)) {
    // The prefix covers the results file and all that is named after it, such as "r.dat.class".
    // The lock begins with a dot and the interpretation file has its own name, so both are
    // compared apart.
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(place.name) && name != "." + place.name + ".class.lock" &&
        name != "kvttolk.dat")
      continue;
    if (std::optional<FileIdentity> id = identityOf(entry.path().string())) keep.push_back(*id);
  }
  return keep;
}

std::vector<std::string> codesOf(const ClassSession& session) {
  std::vector<std::string> codes;
  for (const PupilCode& code : session.codes) codes.push_back(code.code);
  return codes;
}

}  // namespace

// The order matters. The lock is taken before openSession, which may rewrite the session file, and
// the server starts before the codes are written, since the slips carry an address with the port
// it reports.
int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line seen at once, in a log too
  ClassOptions options;
  // Zero means go on, a negative value means leave with success, and a positive one is the exit
  // code itself.
  if (int code = parseClassOptions(argc, argv, options)) return code < 0 ? 0 : code;

  ClassRoom room;
  room.resultsPath = options.resultsPath;
  room.sessionPath = sessionPathFor(options.resultsPath);
  std::string why;
  // Only a hint, given when no results file was named and the default one is absent; the path in
  // use does not change.
  if (!options.resultsGiven && ::access(options.resultsPath.c_str(), F_OK) != 0) {
    std::string desktop = existingUserDataFile(kResultsFileName);
    if (!desktop.empty())
      std::printf(
          "Результаты пойдут в новый %s. Программа, запущенная с рабочего стола, "
          "хранит их в %s;\nдля него: vectorium-class --file %s\n",
          options.resultsPath.c_str(), desktop.c_str(), desktop.c_str());
  }
  if (!resultsFileTakesResults(options.resultsPath, why)) return failed(why);
  // Lives to the end of main, and the lock with it.
  Fd sessionLock;
  if (!lockSession(room.sessionPath, sessionLock))
    return failed("этот сеанс уже ведёт другой vectorium-class (" + room.sessionPath + ")");
  if (int code = openSession(options, room)) return code;

  ClassServer server;
  server.room = &room;
  server.resultsName = placeOf(options.resultsPath).name;
  const std::string pageFolder = findPageFolder();
  if (!loadPageFiles(pageFolder, server.pageFiles, why)) return failed(why);

  // The signals that end the server are waited for here, not in its threads.
  sigset_t stop;
  // Blocked before startClassServer, because new threads inherit the mask. A thread with these
  // signals open could take one, and its default action would end the process without
  // stopClassServer.
  sigemptyset(&stop);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stop, s);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  // A browser that closes its connection early would otherwise end the whole process; now the
  // write just fails with an error.
  std::signal(SIGPIPE, SIG_IGN);
  unsigned port;
  if (!startClassServer(server, {options.address, options.port}, port, why)) return failed(why);

  const std::vector<std::string> addresses = pageAddresses(options.address, port);
  // The last address is the loopback when the server listens everywhere, which suits the
  // counsellor at this computer, or else the one address given. The list is never empty, so back()
  // and front() are valid.
  const std::string local = addresses.back();
  std::printf("Векториум: тестирование класса%s%s\n", room.session.title.empty() ? "" : " — ",
              room.session.title.c_str());
  std::printf("Результаты: %s\n", options.resultsPath.c_str());
  std::printf("Ученикам — адрес для браузера:\n");
  for (const std::string& a : addresses) std::printf("  %s\n", a.c_str());
  std::printf(
      "Страница консультанта (её адрес — ключ к результатам, не показывайте его;\n"
      "при каждом запуске адрес новый):\n"
      "  %scounsellor/%s/\n",
      local.c_str(), room.session.secret.c_str());
  if (!options.codesPath.empty()) {
    // The slips get the first address, an outward one if there is any, as pupils come from other
    // machines.
    if (!writeCodes(options.codesPath, codesOf(room.session), room.session.title, addresses.front(),
                    filesBesideResults(options.resultsPath), why)) {
      // The server is already running here, so it is stopped before main leaves.
      stopClassServer(server);
      return failed(why);
    }
    std::printf("Коды (%zu): %s\n", room.session.codes.size(), options.codesPath.c_str());
  } else {
    std::printf("Коды (%zu): на странице консультанта (в файл: --codes ФАЙЛ)\n",
                room.session.codes.size());
  }
  std::printf("Ctrl+C — остановить сервер; принятые результаты уже на диске.\n");

  int signal = 0;
  // The main thread sleeps here until one of the blocked signals comes, then stops the server in
  // the ordinary way.
  sigwait(&stop, &signal);
  stopClassServer(server);
  std::printf("Сервер остановлен. Результаты: %s; продолжить тот же сеанс: та же команда.\n",
              options.resultsPath.c_str());
  return 0;
}
