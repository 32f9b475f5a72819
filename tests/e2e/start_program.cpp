/*
 * Forks a child onto a new pseudo terminal, where a folder that cannot be entered ends it with
 * status 126 and a failed execve with 127.
 */
#include "start_program.h"

#include <pty.h>
#include <unistd.h>

pid_t startOnPty(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& dir, const winsize& size, int& master) {
  // Built before the fork, so that the child has only system calls left to make.
  std::vector<char*> args = argumentPointers(argv), envp = argumentPointers(env);
  winsize ws = size;
  pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  return pid;
}
