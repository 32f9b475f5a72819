#pragma once
// A file the tool makes (an export, a repaired copy) appears whole or not at
// all: it is written to a temporary file beside it, synced and renamed.

#include <sys/types.h>

#include <functional>
#include <span>
#include <string>

#include "platform/files/output_target.h"

// Writes the file at path with write(tempPath), which fills the temporary
// file by its name, given mode (narrowed to that of a file it replaces).
// Only a regular file or a free name is written, never one of inputs, and an
// existing file only when replace (see outputRefusal). Ctrl+C, SIGTERM or
// SIGHUP part-way remove the temporary file.
// False, with why in error (Russian) and nothing left behind, on failure;
// a folder that cannot be synced after the rename is only warned about.
bool writeOutputFile(
    const std::string& path, bool replace, std::span<const FileIdentity> inputs, mode_t mode,
    const std::function<bool(const std::string& tempPath, std::string& error)>& write,
    std::string& error);

// What a file made from another (an export, a report, a repaired copy of the
// results file) takes from it: its identity, never written over, and its
// mode, so that the personal data stay as private as where they came from.
struct OutputSource {
  FileIdentity identity;
  mode_t mode;
};
OutputSource outputSource(const std::string& inputPath);
