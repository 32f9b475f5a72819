// Saves results into a folder from a process of its own, so tests can kill it
// part-way or run two at once:
//
//   results_saver FOLDER NAME COUNT [recovery]
//
// With "recovery" each result is kept as the unsaved result, in the recovery
// file, instead of being appended to the results file.
// Record i (from 1) is setSaverResult(NAME, i). Writes "ready\n" to stdout
// just before the first save, so a caller can time a kill from there. Exits 0
// when every save succeeded, 1 at the first that failed, 2 on bad arguments.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/append_result_record.h"
#include "model/recovery_file.h"
#include "tools/saver_result.h"

int main(int argc, char** argv) {
  const bool recovery = argc == 5 && std::string_view(argv[4]) == "recovery";
  if (argc != 4 && !recovery) {
    std::fprintf(stderr, "usage: %s FOLDER NAME COUNT [recovery]\n", argv[0]);
    return 2;
  }
  const long count = std::strtol(argv[3], nullptr, 10);
  if (count < 0 || chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 2;
  }
  // Nobody may be listening; the saves go on regardless.
  [[maybe_unused]] ssize_t told = write(STDOUT_FILENO, "ready\n", 6);
  for (long i = 1; i <= count; ++i) {
    setSaverResult(argv[2], i);
    if (recovery)
      keepUnsavedResult();
    else if (!appendResultRecord())
      return 1;
  }
  return 0;
}
