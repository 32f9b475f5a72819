// Saves results into a folder from a process of its own, so tests can kill it
// part-way or run two at once:
//
//   results_saver FOLDER NAME COUNT [recovery|killed-after-save|hold]
//
// With "recovery" each result is kept as the unsaved result, in the recovery
// file, instead of being appended to the results file. With
// "killed-after-save" each is kept and then saved, and the saver kills itself
// after the first save's rename, before its recovery file is removed. With
// "hold" each is kept, and the saver stays holding the last one until it is
// killed, as a running program holds its unsaved result.
// Record i (from 1) is setSaverResult(NAME, i). Writes "ready\n" to stdout
// just before the first save (with "hold", once the results are kept), so a
// caller can time a kill from there. Exits 0 when every save succeeded, 1 at
// the first that failed, 2 on bad arguments.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "model/append_result_record.h"
#include "model/recovery_file.h"
#include "tools/saver_result.h"

namespace {

void sayReady() {
  // Nobody may be listening; the saves go on regardless.
  [[maybe_unused]] ssize_t told = write(STDOUT_FILENO, "ready\n", 6);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 5 ? argv[4] : "";
  if ((argc != 4 && argc != 5) ||
      (argc == 5 && mode != "recovery" && mode != "killed-after-save" && mode != "hold")) {
    std::fprintf(stderr, "usage: %s FOLDER NAME COUNT [recovery|killed-after-save|hold]\n",
                 argv[0]);
    return 2;
  }
  const long count = std::strtol(argv[3], nullptr, 10);
  if (count < 0 || chdir(argv[1]) != 0) {
    std::perror(argv[1]);
    return 2;
  }
  if (mode != "hold") sayReady();
  for (long i = 1; i <= count; ++i) {
    setSaverResult(argv[2], i);
    if (mode == "recovery" || mode == "hold") {
      if (!keepUnsavedResult()) return 1;
      continue;
    }
    if (mode == "killed-after-save" && !keepUnsavedResult()) return 1;
    if (!appendResultRecord()) return 1;
    if (mode == "killed-after-save") raise(SIGKILL);
  }
  if (mode == "hold") {
    sayReady();
    for (;;) pause();
  }
  return 0;
}
