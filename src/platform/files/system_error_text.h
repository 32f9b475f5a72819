#pragma once
// The cause of a failed system call, said in Russian (UTF-8) for the user.

#include <string>

// "нет места на диске" for ENOSPC and so on; the system's own words, with
// the number, for a code without a Russian text here.
std::string systemErrorText(int err);
