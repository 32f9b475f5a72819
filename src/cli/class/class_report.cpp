/*
 * Makes the class report by running the vectorium-results program as a child process. It looks up
 * the record numbers of the finished codes in the results file, passes them to the child as
 * arguments, and reads the PDF back from a temporary folder. What the child prints goes into the
 * message given on failure.
 */
#include "cli/class/class_report.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/files/posix_file.h"
#include "platform/files/program_folder.h"

extern char** environ;

namespace {

// What a child wrote to fd, to its end.
std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<size_t>(got));
  }
}

// The numbers of the session's results in the results file as it is now.
bool sessionNumbers(ClassRoom& room, std::vector<std::string>& numbers) {
  std::vector<uint8_t> file;
  // The file is read before the lock is taken, so a code that becomes Done in between may have no
  // record in these bytes: recordNumberIn gives 0 and the code is left out.
  Fd fd = openRegularFile(AT_FDCWD, room.resultsPath.c_str());
  if (!fd.ok() || !readWhole(fd.get(), file)) return false;
  std::lock_guard lock(room.mutex);
  for (const PupilCode& code : room.session.codes)
    if (code.state == CodeState::Done)
      if (unsigned n = recordNumberIn(file, code.record, code.number))
        numbers.push_back(std::to_string(n));
  return true;
}

}  // namespace

bool classReport(ClassRoom& room, std::string& pdf, std::string& why) {
  std::vector<std::string> numbers;
  if (!sessionNumbers(room, numbers) || numbers.empty()) {
    why = "Результатов этого тестирования в файле результатов пока нет.";
    return false;
  }
  const std::string tool = (programFolder() / "vectorium-results").string();
  char folder[] = "/tmp/vectorium-class-report-XXXXXX";
  if (!::mkdtemp(folder)) {
    why = "Нет места для отчёта во временной папке.";
    return false;
  }
  const std::string out = std::string(folder) + "/report.pdf";
  std::vector<std::string> args = {tool, "--file", room.resultsPath, "report", out};
  args.insert(args.end(), numbers.begin(), numbers.end());
  // These pointers lead into the strings of args, so args must not change until the child is
  // started.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  bool made = false;
  std::string said;
  if (::pipe2(pipeFds, O_CLOEXEC) == 0) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's copies 1 and 2 stay open across exec, while the pipe's own ends close there by
    // O_CLOEXEC.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    pid_t pid;
    int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (spawned == 0) {
      // Output is read before waitpid, since a child that fills the pipe would block and not exit.
      // The read ends only because the parent has closed its own write end.
      said = readAll(pipeFds[0]);
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      made = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
      said = tool + " не запустился";
    }
    ::close(pipeFds[0]);
  }
  if (made) {
    std::vector<uint8_t> bytes;
    Fd file = openRegularFile(AT_FDCWD, out.c_str());
    made = file.ok() && readWhole(file.get(), bytes);
    pdf.assign(bytes.begin(), bytes.end());
  }
  // The folder goes whether or not the report was made, and a failed removal does not change the
  // result.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  if (!made) why = "Отчёт не составлен: " + said;
  return made;
}
