#pragma once
// Where the running program's executable is: the files installed with it
// (its data, its modules) are found from there, so a staged or moved
// install finds its own.

#include <filesystem>

// The folder of the running executable; empty when the system does not say.
std::filesystem::path programFolder();

// The source tree's data folder when the running executable is one the build
// made in its build folder (a run as `cd data && ../build/vectorium`), so
// the files a package installs are found there as an installed program finds
// its own; empty for an installed or moved program.
std::filesystem::path buildTreeDataFolder();
