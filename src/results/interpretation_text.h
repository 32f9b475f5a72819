#pragma once
// The interpretation file kvttolk.dat in memory: one section per scale, its
// lines cut in place and listed in a table.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kInterpretationTableSize = 130;
// Line ends the table can take: each counted line also writes the entry after it.
inline constexpr int kInterpretationMaxLines = kInterpretationTableSize - 1;
// Bytes of the file that are read; the rest lies outside the format.
inline constexpr int kInterpretationMaxBytes = 32767;
inline constexpr const char* kInterpretationFileName = "kvttolk.dat";

struct InterpretationText {
  // The file's bytes and a NUL; none when nothing is loaded.
  std::optional<std::vector<char>> buffer;
  // Entry i is line i, NUL-terminated inside the buffer.
  std::array<char*, kInterpretationTableSize> lineTable;
  int16_t lineCount;  // stored by the callers from loadInterpretation()
};

extern InterpretationText Interpretation;

// Reads kvttolk.dat (see interpretationFilePlaces) and cuts out the section
// of the first scale with the highest score, or with no result in hand the
// whole file as one text. Returns the number of complete lines; 0 and
// nothing changed when the file cannot be opened. With 0, why (when given)
// says which file and what is wrong, in Russian (UTF-8).
int16_t loadInterpretation(std::string* why = nullptr);

// loadInterpretation's work on bytes already read (at most
// kInterpretationMaxBytes of them): they become the buffer, with a NUL added.
int16_t takeInterpretation(std::vector<char> bytes);

// Where kvttolk.dat is looked for, in order: the current directory, the
// source tree's data for a program run from its build folder, the one
// installed with the program. The first that is there is read.
std::vector<std::string> interpretationFilePlaces();

// The bytes of kvttolk.dat as loadInterpretation reads them; nothing when
// none can be read, and then in why (when given) which file and the cause,
// in Russian (UTF-8). path, when given, gets the file read.
std::optional<std::vector<char>> readInterpretationFile(std::string* why = nullptr,
                                                        std::string* path = nullptr);

// The complete lines of one scale's section in the file's bytes, cut as
// loadInterpretation cuts the leading scale's; empty for a section the file
// lacks.
std::vector<std::string> interpretationSectionLines(const std::vector<char>& file, int scale);

// Frees the loaded text; nothing happens when none is loaded.
void releaseInterpretation();
