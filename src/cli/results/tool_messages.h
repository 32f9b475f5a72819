#pragma once
// What the tool tells on stderr, and its exit codes.

#include <string>
#include <string_view>

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a damaged file, no such record, nothing written
inline constexpr int kExitUsage = 2;

inline constexpr const char* kToolName = "vectorium-results";

// "vectorium-results: message" on stderr; returns kExitFailed.
int failure(const std::string& message);

// The message and where to read how the command is used; returns kExitUsage.
int usageError(std::string_view command, const std::string& message);

// The change is made, but the folder did not reach the disk: after a power
// cut the old file may be back. Said on stderr; the exit code stays 0.
void warnUnsynced(const std::string& folder);

// Why a system call failed, in Russian whatever the locale, after a colon.
std::string because(int error);
