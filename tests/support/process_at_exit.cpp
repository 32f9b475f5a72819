/*
 * Starts a program under ptrace, lets it run, and calls back while the kernel holds it at its
 * exit. The two /proc readers are meant for that callback, since a process that has fully ended no
 * longer has its memory figures or mappings.
 */
#include "support/process_at_exit.h"

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

int runToItsExit(const std::string& program, const std::vector<std::string>& args,
                 const std::filesystem::path& folder, const std::function<void(pid_t)>& atExit) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    // Being traced makes a successful execv stop the child with SIGTRAP, which the parent's first
    // waitpid sees.
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (!WIFSTOPPED(status)) return status;  // ended before its exec
  // Options can be set only while the child is stopped; EXITKILL ends it should the tracer die.
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  // Starts at 0 so that the SIGTRAP of the exec is not delivered to the program.
  int signal = 0;
  for (;;) {
    ptrace(PTRACE_CONT, pid, nullptr, signal);
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFEXITED(status) || WIFSIGNALED(status)) return status;
    signal = 0;
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
      atExit(pid);
    else
      signal = WSTOPSIG(status);  // the program's own signal, passed on
  }
}

long peakKbOf(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  return 0;
}

std::vector<std::string> mappedFilesOf(pid_t pid) {
  std::vector<std::string> files;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    // Anonymous memory and entries such as [heap] have no slash.
    const size_t slash = line.find('/');
    if (slash == std::string::npos) continue;
    std::string file = line.substr(slash);
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  return files;
}
