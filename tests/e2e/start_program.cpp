#include "start_program.h"

#include <pty.h>
#include <unistd.h>

namespace {

// Ended by a null pointer, as execve takes them.
std::vector<char*> pointers(const std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (const std::string& s : strings) p.push_back(const_cast<char*>(s.c_str()));
  p.push_back(nullptr);
  return p;
}

}  // namespace

pid_t startOnPty(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& dir, const winsize& size, int& master) {
  std::vector<char*> args = pointers(argv), envp = pointers(env);
  winsize ws = size;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  return pid;
}
