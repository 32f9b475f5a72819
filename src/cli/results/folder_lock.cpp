/*
 * Takes the lock of a results folder for the commands that write, with no time limit, and gives
 * LockedResultsFolder::lock a callback that prints the notice about waiting.
 */
#include "cli/results/folder_lock.h"

#include <cstdio>
#include <string>

#include "cli/results/tool_messages.h"

std::optional<LockedResultsFolder> lockResultsFolder(const std::string& folder) {
  // A bare file name has "." for its folder, which would mean little to a user, so it is worded as
  // the current folder.
  auto waiting = [&] {
    const std::string which = folder == "." ? "текущая папка" : "папка " + folder;
    std::fprintf(stderr,
                 "%s: %s занята: в ней сейчас записывает результаты другая программа; жду, "
                 "пока она закончит (Ctrl+C — отказаться, ничего не меняя)\n",
                 kToolName, which.c_str());
  };
  return LockedResultsFolder::lock(folder, waiting, LockWait::AsLongAsItTakes);
}
