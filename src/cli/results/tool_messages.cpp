/*
 * Prints the tool's messages to stderr and returns the matching exit code, so callers can report
 * and return in one statement.
 */
#include "cli/results/tool_messages.h"

#include <cstdio>

#include "platform/files/system_error_text.h"

int failure(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kToolName, message.c_str());
  return kExitFailed;
}

int usageError(std::string_view command, const std::string& message) {
  // The command is a string_view and may lack a closing zero, hence the explicit length.
  std::fprintf(stderr, "%s: %s\nСправка: %s%s%.*s --help\n", kToolName, message.c_str(), kToolName,
               command.empty() ? "" : " ", static_cast<int>(command.size()), command.data());
  return kExitUsage;
}

std::string because(int error) {
  return std::string(": ") + systemErrorText(error);
}

// Reads errno itself, so call it right after the failed sync.
void warnUnsynced(const std::string& folder) {
  std::fprintf(stderr,
               "%s: внимание: изменение сделано, но папка %s не сброшена на диск%s; после "
               "сбоя питания может вернуться прежний файл\n",
               kToolName, folder.c_str(), because(errno).c_str());
}
