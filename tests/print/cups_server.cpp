/*
 * Runs a private cupsd for a test and the CUPS client commands that talk to it. Starting it makes
 * a temporary folder, writes two configuration files there, launches the scheduler and polls its
 * loopback port until a connection succeeds. Commands find the scheduler through the address fixed
 * at that point, so they make sense only after a successful start. Scheduler and commands alike
 * are child processes polled against a deadline, with their output kept in the folder's log
 * directory.
 */
#include "print/cups_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "print/tcp_capture.h"
#include "support/temp_dir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
constexpr auto kStartDeadline = std::chrono::seconds(15);
constexpr auto kStopDeadline = std::chrono::seconds(5);
constexpr auto kCommandDeadline = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::milliseconds(20);

// Starts args[0], which must be a full path because posix_spawn does not search PATH. Returns the
// child's process id, or -1 when it could not be started; the caller has to reap the child.
pid_t spawn(const std::vector<std::string>& args, const std::string& outPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // Comes after descriptor 1 is opened, since the actions run in order: errors then land in the
  // same file as the output.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

bool accepting(int port) {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}
}  // namespace

// The system folders are appended to PATH, so a PATH of "/opt/bin" is searched as
// "/opt/bin:/usr/sbin:/usr/bin:/sbin:/bin" and the first match wins. Empty entries are skipped.
std::string findProgram(const std::string& name) {
  std::string dirs = std::getenv("PATH") ? std::getenv("PATH") : "";
  dirs += ":/usr/sbin:/usr/bin:/sbin:/bin";
  std::istringstream in(dirs);
  for (std::string dir; std::getline(in, dir, ':');)
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return "";
}

CupsServer::~CupsServer() {
  // The scheduler must be gone before its folder is removed, as it keeps its spool and logs there.
  stop();
  std::error_code ignored;
  if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

bool CupsServer::installed() {
  return !findProgram("cupsd").empty();
}

bool CupsServer::start(std::string& whyNot) {
  std::string cupsd = findProgram("cupsd");
  if (cupsd.empty()) {
    whyNot = "cupsd is not installed";
    return false;
  }
  std::string pattern = (fs::temp_directory_path() / "vectorium-cups-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (!mkdtemp(pattern.data())) {
    whyNot = "no temporary folder";
    return false;
  }
  dir_ = pattern;
  // The scheduler runs backends as another user, who reads the spool files.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  // These have to exist before the launch: the child's output file is opened inside log.
  for (const char* sub : {"spool", "tmp", "cache", "state", "log", "ppd"})
    fs::create_directory(fs::path(dir_) / sub);
  int port = freeLoopbackPort();
  address_ = "127.0.0.1:" + std::to_string(port);
  writeFile(fs::path(dir_) / "cupsd.conf",
            "Listen " + address_ + "\nListen " + dir_ +
                "/cups.sock\n"
                "LogLevel debug\nWebInterface No\nBrowsing Off\nDefaultAuthType None\n"
                "<Location />\n  Order allow,deny\n  Allow from all\n</Location>\n"
                "<Location /admin>\n  Order allow,deny\n  Allow from all\n</Location>\n");
  writeFile(fs::path(dir_) / "cups-files.conf",
            "FileDevice Yes\nServerRoot " + dir_ + "\nRequestRoot " + dir_ + "/spool\nTempDir " +
                dir_ + "/tmp\nCacheDir " + dir_ + "/cache\nStateDir " + dir_ + "/state\nErrorLog " +
                dir_ + "/log/error_log\nAccessLog " + dir_ + "/log/access_log\nPageLog " + dir_ +
                "/log/page_log\n");
  // With -f cupsd stays in the foreground, so pid_ is the scheduler itself and can be signalled
  // and waited for.
  pid_ = spawn({cupsd, "-f", "-c", dir_ + "/cupsd.conf", "-s", dir_ + "/cups-files.conf"},
               dir_ + "/log/stdout");
  if (pid_ < 0) {
    whyNot = "cupsd could not be started";
    return false;
  }
  auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
  while (!accepting(port)) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      // The child has just been reaped; forgetting its id keeps stop() from signalling a process
      // that no longer belongs to this object.
      pid_ = -1;
      whyNot = "cupsd ended at once: " + log();
      return false;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // pid_ stays set here, so the destructor still ends the slow scheduler.
      whyNot = "cupsd did not take connections in time: " + log();
      return false;
    }
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

void CupsServer::stop() {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  auto deadline = std::chrono::steady_clock::now() + kStopDeadline;
  // Zero means the child is still running. After five seconds of that, SIGKILL ends it and a
  // blocking wait reaps it.
  while (waitpid(pid_, nullptr, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      break;
    }
    std::this_thread::sleep_for(kPoll);
  }
  pid_ = -1;
}

int CupsServer::lpadmin(const std::vector<std::string>& args, std::string& out) const {
  return run("lpadmin", args, out);
}

int CupsServer::run(const std::string& program, const std::vector<std::string>& args,
                    std::string& out) const {
  // The server option goes ahead of the caller's arguments.
  std::vector<std::string> all{findProgram(program), "-h", address_};
  all.insert(all.end(), args.begin(), args.end());
  std::string outPath = dir_ + "/log/" + program;
  pid_t pid = all[0].empty() ? -1 : spawn(all, outPath);
  // Nothing ran, so out keeps its old content.
  if (pid < 0) return -1;
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + kCommandDeadline;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(kPoll);
  }
  out = readFile(outPath);
  // A command ended by a signal, including the SIGKILL at the deadline, also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string CupsServer::log() const {
  std::string text =
      readFile(fs::path(dir_) / "log/stdout") + readFile(fs::path(dir_) / "log/error_log");
  // Keeps the last 2000 bytes. The error log comes second, so it survives the cut first: with 1500
  // bytes of it, only the final 500 of the output remain.
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}
