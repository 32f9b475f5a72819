#pragma once
// Starting a built program on a terminal, for a test or a benchmark that
// plays its user.

#include <sys/ioctl.h>
#include <sys/types.h>

#include <string>
#include <vector>

// Starts argv[0] (a path) in dir with exactly env on a pseudo terminal of its
// own, of the given size, whose other end master is set to. Returns the
// child's pid, or -1 when no terminal could be had.
pid_t startOnPty(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                 const std::string& dir, const winsize& size, int& master);
