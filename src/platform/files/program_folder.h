#pragma once
// Where the running program's executable is: the files installed with it
// (its data, its modules) are found from there, so a staged or moved
// install finds its own.

#include <filesystem>

// The folder of the running executable; empty when the system does not say.
std::filesystem::path programFolder();
