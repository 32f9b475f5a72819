#pragma once
// Starting a built program, on a terminal of its own or not, for a test or
// a benchmark that plays its user.

#include <sys/ioctl.h>
#include <sys/types.h>

#include <string>
#include <vector>

// Pointers to the strings, ended by a null one, as execve and posix_spawn
// take them; valid while the strings are.
inline std::vector<char*> argumentPointers(const std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (const std::string& s : strings) p.push_back(const_cast<char*>(s.c_str()));
  p.push_back(nullptr);
  return p;
}

// Starts argv[0] (a path) in dir with exactly env on a pseudo terminal of its
// own, of the given size, whose other end master is set to. Returns the
// child's pid, or -1 when no terminal could be had.
pid_t startOnPty(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& dir, const winsize& size, int& master);
