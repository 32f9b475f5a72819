#pragma once
// A file the tool makes (an export, a repaired copy) appears whole or not at
// all: it is written to a temporary file beside it, synced and renamed.

#include <functional>
#include <string>

// Writes the file at path with write(tempPath), which fills the temporary
// file by its name. Unless replace, an existing path is kept and the write
// refused. Ctrl+C, SIGTERM or SIGHUP part-way remove the temporary file.
// False, with why in error (Russian) and nothing left behind, on failure;
// a folder that cannot be synced after the rename is only warned about.
bool writeOutputFile(
    const std::string& path, bool replace,
    const std::function<bool(const std::string& tempPath, std::string& error)>& write,
    std::string& error);
