#pragma once
// A finished PDF put on disk whole, so that a reader never finds half of
// one; on failure nothing is left and err holds the cause.

#include <sys/types.h>

#include <string>

// A file that must not exist yet (err EEXIST when it does), made through a
// synced hidden file beside it that is then given the name.
bool writeNewFile(const std::string& path, const std::string& bytes, int& err);
// path replaced through a synced temporary file beside it, given mode.
bool replaceWithFile(const std::string& path, const std::string& bytes, mode_t mode, int& err);
