/*
 * Writes the whole records of a damaged results file to a new file and leaves the source as it is.
 * The source is read and diagnosed first, and the new contents are built in memory before the
 * output folder is locked. Under that lock the output name is checked and the file put in place,
 * and then a report says how many records were kept and where reading stopped. Failures before the
 * replacement leave the output name untouched.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "cli/results/command_options.h"
#include "cli/results/commands.h"
#include "cli/results/diagnosis_text.h"
#include "platform/files/file_place.h"
#include "cli/results/folder_lock.h"
#include "cli/results/held_signals.h"
#include "cli/results/output_file.h"
#include "cli/results/results_input.h"
#include "cli/results/russian_plural.h"
#include "cli/results/tool_messages.h"
#include "cli/results/usage_texts.h"
#include "model/results_file.h"
#include "model/results_file_diagnosis.h"
#include "model/results_file_format.h"
#include "platform/files/output_target.h"

int runRepair(const ToolContext& tool, int argc, char** argv) {
  bool help, force = false;
  const option options[] = {{"force", no_argument, nullptr, 'f'}, {nullptr, 0, nullptr, 0}};
  auto take = [&](int code, const char*) { force = force || code == 'f'; };
  if (int rc = parseCommandOptions("repair", argc, argv, options, take, help)) return rc;
  if (help) return printHelp(kRepairHelp);
  if (optind >= argc) return usageError("repair", "нужно имя нового файла: repair OUT");
  // Exactly one name is taken: for "repair a b" the message names b.
  if (optind + 1 < argc) return usageError("repair", std::string("лишнее: ") + argv[optind + 1]);
  const std::string out = argv[optind];
  if (out.empty()) return usageError("repair", "пустое имя файла");

  std::vector<uint8_t> bytes;
  if (!readResultsInput(tool.resultsPath, bytes)) return kExitFailed;
  // Comes before force is looked at, so --force cannot turn the source into the output.
  if (sameFile(out, tool.resultsPath))
    return failure(out + " и есть исправляемый файл; он остаётся как есть, выберите другое имя");
  const ResultsFileDiagnosis d = diagnoseResultsFile(bytes);

  // The count can say at most 65535: records after those are left out.
  std::vector<size_t> kept = d.wholeRecords;
  if (kept.size() > kMaxRecordCount) kept.resize(kMaxRecordCount);
  // With nothing to keep it ends here, before any lock, and no empty results file is made.
  if (kept.empty())
    return failure("в " + tool.resultsPath + " нет ни одной целой записи (" + diagnosisText(d) +
                   "); восстанавливать нечего: удалите файл, и программа начнёт новый, когда " +
                   "сохранит следующий результат");

  std::vector<uint8_t> repaired = resultsFileHeader();
  // The order is the file's layout: header, records, then the count, which must equal the number
  // of records appended. Each record is read from bytes by its start offset, so bytes must stay
  // unchanged.
  for (size_t start : kept) appendRecord(repaired, recordAt(bytes, start));
  appendRecordCount(repaired, static_cast<unsigned>(kept.size()));
  // Where reading stopped: the end of the last record kept.
  const size_t stop =
      kept.back() + recordAt(bytes, kept.back()).name.size() + 1 + kRecordFixedBytes;

  // Written as the program writes its file, under the lock of OUT's folder,
  // so the program running there never sees it half made.
  const auto [folderPath, fileName] = placeOf(out);
  auto folder = lockResultsFolder(folderPath);
  if (!folder) return failure("не открыть папку " + folderPath + because(errno));
  // Lasts until the function returns, so the report is also printed before a held signal can end
  // the tool.
  HeldSignals held;
  OutputSource source = outputSource(tool.resultsPath);
  // Asked only once the lock is held, so a program that takes the same lock cannot change OUT
  // between this check and the replacement.
  if (auto refusal = outputRefusal(out, {&source.identity, 1}, force, source.mode))
    return failure(*refusal);
  Replaced replaced = replaceResultsFile(*folder, fileName.c_str(), repaired, source.mode);
  if (replaced == Replaced::No) return failure("не записать " + out + because(errno));
  if (replaced == Replaced::Unsynced) warnUnsynced(folderPath);

  std::printf("В %s записано: %s.\n", out.c_str(), recordsCount(kept.size()).c_str());
  // The order of the cases matters: when the count limit cut the list, stop is the end of the last
  // record kept and not the place of the fault, so that case comes before those that describe the
  // fault. A last record at offset 100 with a 10-byte name gives 111 + kRecordFixedBytes.
  if (d.fault == ResultsFileFault::None)
    std::printf("%s был исправен.\n", tool.resultsPath.c_str());
  else if (kept.size() < d.wholeRecords.size())
    std::printf("Остановка на смещении %zu: больше записей не вмещает счётчик (%u).\n", stop,
                kMaxRecordCount);
  else if (d.flaw.flaw != RecordFlaw::None)
    std::printf("Остановка на смещении %zu: %s.\n", stop, unsoundRecordText(d).c_str());
  else
    std::printf("Остановка на смещении %zu: %s.\n", stop, diagnosisText(d).c_str());
  // Out before a Ctrl+C held back during the write ends the tool.
  std::fflush(stdout);
  // Records left out do not make the command fail; a written OUT is success.
  return kExitOk;
}
