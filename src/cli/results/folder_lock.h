#pragma once
// The lock of a results folder as the tool's writing commands take it.

#include <optional>
#include <string>

#include "model/results_file.h"

// Locks folder, waiting as long as the program's saves keep it and saying on
// stderr that it waits, so a wait behind a program that hangs is never taken
// for a hang of the tool. nullopt, with errno, when the folder cannot be
// opened.
std::optional<LockedResultsFolder> lockResultsFolder(const std::string& folder);
