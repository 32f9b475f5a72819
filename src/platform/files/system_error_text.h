#pragma once
// The cause of a failed system call, said in Russian (UTF-8) for the user.

#include <string>

// "нет места на диске" for ENOSPC and so on, for every error a file, a
// device, a command or a folder of PDF files can meet; any other code still
// gets Russian words, with the error's name for whoever is asked to help.
std::string systemErrorText(int err);
