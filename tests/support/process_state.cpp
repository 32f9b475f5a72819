#include "support/process_state.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <string>

bool running(pid_t pid) {
  if (kill(pid, 0) != 0 && errno == ESRCH) return false;
  // Read by plain calls: a stream takes a process gone mid-read for an error
  // to throw.
  const std::string path = "/proc/" + std::to_string(pid) + "/stat";
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char bytes[1024];
  ssize_t got;
  do got = ::read(fd, bytes, sizeof bytes);
  while (got < 0 && errno == EINTR);
  ::close(fd);
  if (got <= 0) return false;
  const std::string stat(bytes, static_cast<size_t>(got));
  const size_t paren = stat.rfind(')');  // the name may hold anything but its last ')'
  return paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] != 'Z';
}
