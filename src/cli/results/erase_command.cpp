#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "cli/results/command_options.h"
#include "cli/results/commands.h"
#include "cli/results/diagnosis_text.h"
#include "platform/files/file_place.h"
#include "cli/results/folder_lock.h"
#include "cli/results/held_signals.h"
#include "cli/results/name_match.h"
#include "cli/results/record_choice.h"
#include "cli/results/results_input.h"
#include "cli/results/russian_plural.h"
#include "cli/results/text_codec.h"
#include "cli/results/tool_messages.h"
#include "cli/results/usage_texts.h"
#include "model/recovery_file.h"
#include "model/results_file.h"
#include "model/results_file_diagnosis.h"
#include "model/test_date.h"

namespace {

std::set<unsigned> numbersNamed(const std::vector<ResultRow>& rows, std::string_view cp866Name) {
  std::set<unsigned> numbers;
  for (const ResultRow& row : rows)
    if (row.name == cp866Name) numbers.insert(row.number);
  return numbers;
}

std::string rowText(const ResultRow& row) {
  return std::to_string(row.number) + "  " + dateText(row) + "  " + cp866ToUtf8(row.name);
}

// Lists the records and asks on the terminal; true for a yes.
bool confirmed(const std::vector<ResultRow>& rows, const std::set<unsigned>& numbers) {
  for (unsigned n : numbers) std::fprintf(stderr, "  %s\n", rowText(rows[n - 1]).c_str());
  std::fprintf(stderr, "Удалить %s? (да/нет) ", recordsCount(numbers.size()).c_str());
  std::string answer;
  if (!std::getline(std::cin, answer)) {
    std::fputc('\n', stderr);
    return false;
  }
  // Spaces around it, a CR from a terminal that sends one, and the letter
  // case do not matter; anything else than a yes keeps the records.
  const size_t first = answer.find_first_not_of(" \t\r");
  answer = first == std::string::npos
               ? std::string()
               : answer.substr(first, answer.find_last_not_of(" \t\r") + 1 - first);
  const std::string folded = foldLetterCase(utf8ToCp866(answer).value_or(""));
  for (const char* yes : {"да", "д", "y", "yes"})
    if (folded == foldLetterCase(*utf8ToCp866(yes))) return true;
  return false;
}

// The names that differ from one that matches no record exactly only as
// folded, quoted, to say what was found.
std::string quotedNames(const std::set<std::string_view>& names) {
  std::string text;
  for (std::string_view name : names)
    text += (text.empty() ? "«" : ", «") + cp866ToUtf8(name) + "»";
  return text;
}

// The file without the records numbered in erased: its header and every
// other record as they were, in order, and the new count.
std::vector<uint8_t> withoutRecords(const std::vector<uint8_t>& file,
                                    const ResultsFileLayout& layout,
                                    const std::set<unsigned>& erased) {
  std::vector<uint8_t> out(file.begin(), file.begin() + kResultsHeaderSize);
  unsigned kept = 0;
  for (unsigned i = 0; i < layout.count; ++i) {
    if (erased.count(i + 1)) continue;
    appendRecord(out, recordAt(file, layout.nameOffsets[i]));
    ++kept;
  }
  appendRecordCount(out, kept);
  return out;
}

// What became of the unsaved results of the erased persons.
struct UnsavedOfErased {
  std::vector<std::string> removed;  // recovery files no program held
  std::vector<std::string> held;     // persons a running program holds unsaved
  std::vector<std::string> left;     // another test of an erased person's name
};

// The program keeps an unsaved result beside the results file; once a
// record is erased, a copy of it there (saved just before a kill) must go
// too. One that a running program holds is that program's to drop: removing
// its file would not take the result from its memory, and its next save
// would bring it back. Another test of someone of the same name, another
// date or other scores, is no erased record: it stays, and is named.
UnsavedOfErased removeUnsavedResultsOf(const LockedResultsFolder& folder,
                                       const std::string& fileName,
                                       const std::vector<ResultRow>& rows,
                                       const std::set<unsigned>& erased) {
  UnsavedOfErased out;
  if (fileName != kResultsFileName) return out;
  for (const std::string& name : recoveryFileNames(folder.dir())) {
    RecoveryFile file;
    if (claimRecoveryFile(name, file, folder.dir()) != RecoveryRead::Found) continue;
    bool ofErased = false, sameName = false;
    for (unsigned n : erased) {
      ofErased |= rows[n - 1] == file.record;
      sameName |= rows[n - 1].name == file.record.name;
    }
    if (!ofErased) {
      if (sameName)
        out.left.push_back("«" + cp866ToUtf8(file.record.name) + "» от " +
                           testDateText(file.record.day, file.record.month, file.record.year) +
                           " (" + name + ")");
      continue;
    }
    if (file.busy)
      out.held.push_back(cp866ToUtf8(file.record.name));
    else if (removeRecoveryFile(file, folder.dir()))
      out.removed.push_back(name);
  }
  return out;
}

std::string folderName(const std::string& folder) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::canonical(folder, error);
  return error ? folder : full.string();
}

}  // namespace

int runErase(const ToolContext& tool, int argc, char** argv) {
  bool help, yes = false;
  std::optional<std::string> name;
  const option options[] = {{"name", required_argument, nullptr, 'n'},
                            {"yes", no_argument, nullptr, 'y'},
                            {nullptr, 0, nullptr, 0}};
  auto take = [&](int code, const char* value) {
    if (code == 'n') name = value;
    if (code == 'y') yes = true;
  };
  if (int rc = parseCommandOptions("erase", argc, argv, options, take, help)) return rc;
  if (help) return printHelp(kEraseHelp);
  std::set<unsigned> erased;
  for (int i = optind; i < argc; ++i) {
    std::optional<unsigned> n = recordNumber(argv[i]);
    if (!n) return usageError("erase", std::string("не номер записи: ") + argv[i]);
    erased.insert(*n);
  }
  if (name && !erased.empty()) return usageError("erase", "либо номера, либо --name, не вместе");
  if (!name && erased.empty()) return usageError("erase", "нужны номера записей или --name ИМЯ");
  std::string cp866Name;
  if (name) {
    if (!isValidUtf8(*name)) return usageError("erase", "имя в --name не в UTF-8");
    std::optional<std::string> converted = utf8ToCp866(*name);
    if (!converted || converted->empty()) return failure("нет записей с именем «" + *name + "»");
    cp866Name = *converted;

    // Asked before the lock is taken, so the program never waits on a
    // question; what was confirmed is checked again under the lock.
    std::vector<uint8_t> bytes;
    std::vector<ResultRow> rows;
    if (!readResultRows(tool.resultsPath, bytes, rows)) return kExitFailed;
    erased = numbersNamed(rows, cp866Name);
    if (erased.empty()) {
      // Not as typed, but maybe as the program stored it (look-alike
      // letters, letter case, ё): those are listed, and taken only with
      // --yes when they are one spelling.
      const std::set<std::string_view> alike = namesFoldedAlike(rows, cp866Name);
      const std::string none = "нет записей с именем «" + *name + "»";
      if (alike.empty()) return failure(none);
      if (alike.size() > 1)
        return failure(none + "; есть похожие: " + quotedNames(alike) +
                       " — имя нужно написать точно, как в list; ничего не удалено");
      cp866Name = *alike.begin();
      erased = numbersNamed(rows, cp866Name);
      if (!yes) {
        for (unsigned n : erased) std::fprintf(stderr, "  %s\n", rowText(rows[n - 1]).c_str());
        return failure(none + " в точности; в файле оно записано как " + quotedNames(alike) +
                       "; чтобы удалить эти записи, добавьте --yes; ничего не удалено");
      }
    }
    if (!yes && !confirmed(rows, erased)) return failure("ничего не удалено");
  }

  // Through a symbolic link the rewrite would replace the link and leave the
  // erased records in the file it points to, under another folder's lock.
  const auto [folderPath, fileName] = resultsFilePlace(tool.resultsPath);
  auto folder = lockResultsFolder(folderPath);
  if (!folder) return failure("не открыть папку " + folderPath + because(errno));
  HeldSignals held;
  std::vector<uint8_t> bytes;
  mode_t mode;
  if (readResultsFile(*folder, fileName.c_str(), bytes, mode) != ResultsFileRead::Read)
    return failure(unreadableText(tool.resultsPath, errno) + "; ничего не удалено");
  auto layout = checkResultsFile(bytes);
  if (!layout)
    return failure(tool.resultsPath + " повреждён: " + diagnosisText(diagnoseResultsFile(bytes)) +
                   "; ничего не удалено");
  std::vector<ResultRow> rows = resultRows(bytes, *layout);
  if (name && numbersNamed(rows, cp866Name) != erased)
    return failure("файл изменился, пока шёл вопрос; ничего не удалено, запустите erase снова");
  for (unsigned n : erased)
    if (n > layout->count)
      return failure("нет записи " + std::to_string(n) + ": в файле " +
                     recordsCount(layout->count) + "; ничего не удалено");

  std::vector<std::string> gone;
  for (unsigned n : erased) gone.push_back(rowText(rows[n - 1]));
  const unsigned left = layout->count - static_cast<unsigned>(erased.size());
  bool synced = true;
  if (left == 0) {
    // No file holds no records: the program starts a new one on its next save.
    if (unlinkat(folder->dir(), fileName.c_str(), 0) != 0)
      return failure("не удалить " + tool.resultsPath + because(errno));
    synced = fsync(folder->dir()) == 0;
  } else {
    Replaced replaced =
        replaceResultsFile(*folder, fileName.c_str(), withoutRecords(bytes, *layout, erased), mode);
    if (replaced == Replaced::No)
      return failure("не переписать " + tool.resultsPath + because(errno) + "; ничего не удалено");
    synced = replaced == Replaced::Yes;
  }
  if (!synced) warnUnsynced(folderPath);
  for (const std::string& line : gone) std::printf("Удалено: %s\n", line.c_str());
  const UnsavedOfErased unsaved = removeUnsavedResultsOf(*folder, fileName, rows, erased);
  for (const std::string& name : unsaved.removed)
    std::printf("Удалён и несохранённый результат этого человека (%s).\n", name.c_str());
  for (const std::string& other : unsaved.left)
    std::printf("Оставлен несохранённый результат %s: это другое тестирование.\n", other.c_str());
  if (left == 0)
    std::printf("Записей не осталось, файл %s удалён.\n", tool.resultsPath.c_str());
  else
    std::printf("Осталось: %s.\n", recordsCount(left).c_str());
  // Out before a Ctrl+C held back during the rewrite ends the tool.
  std::fflush(stdout);
  for (const std::string& person : unsaved.held)
    failure("несохранённый результат «" + person + "» открыт в программе, запущенной в папке " +
            folderName(folderPath) +
            "; из её памяти его не удалить: сбросьте его там (Не записывать или Удалить)");
  return unsaved.held.empty() ? kExitOk : kExitFailed;
}
