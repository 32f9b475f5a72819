/*
 * Registers a check with the printer layer that compares a file's identity with the results file,
 * the interpretation files and the recovery files, and answers with a Russian reason on the first
 * match.
 */
#include "print/program_files_not_printed.h"

#include <optional>
#include <string>

#include "model/recovery_file.h"
#include "model/results_file.h"
#include "model/results_file_format.h"
#include "platform/printer/printer.h"
#include "results/interpretation_text.h"

namespace {

bool isFile(const FileIdentity& file, const std::string& path) {
  std::optional<FileIdentity> there = identityOf(path);
  // Inode numbers are unique only within one device, so both must match; a path without an
  // identity matches nothing.
  return there && there->device == file.device && there->inode == file.inode;
}

// Looked at for each job, as the files come and go while the program runs.
std::optional<std::string> whichProgramFile(const FileIdentity& file) {
  const ResultsFilePlace results = resultsFilePlace(kResultsFileName);
  if (isFile(file, results.folder + "/" + results.name)) return "это файл результатов";
  for (const std::string& place : interpretationFilePlaces())
    if (isFile(file, place)) return "это файл толкований";
  for (const std::string& name : recoveryFileNames())
    if (isFile(file, name)) return "это несохранённый результат";
  return std::nullopt;
}

}  // namespace

void keepPrinterOffProgramFiles() {
  keepJobsOutOf(whichProgramFile);
}
