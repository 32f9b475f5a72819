#pragma once
// The results file as the commands read it: whole, at once, without the
// lock (a save replaces the file by a rename, so a read sees one whole file).

#include <cstdint>
#include <string>
#include <vector>

#include "cli/results/result_rows.h"

// The file's bytes, or for a file larger than the format holds its first
// kMaxResultsFileSize + 1 (it is then TooLarge); false after a message when
// it is missing or unreadable.
bool readResultsInput(const std::string& path, std::vector<uint8_t>& bytes);

// Why path cannot be read, after errno error of opening or reading it: not
// there, not a regular file, too large (EFBIG), or the system's words.
std::string unreadableText(const std::string& path, int error);

// The file read as above, and its rows (pointing into bytes) when it is
// sound; false after saying why it cannot be read or what is wrong with it.
bool readResultRows(const std::string& path, std::vector<uint8_t>& bytes,
                    std::vector<ResultRow>& rows);
