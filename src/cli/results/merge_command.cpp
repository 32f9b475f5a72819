#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "cli/results/command_options.h"
#include "cli/results/commands.h"
#include "cli/results/diagnosis_text.h"
#include "cli/results/folder_lock.h"
#include "cli/results/held_signals.h"
#include "cli/results/progress_line.h"
#include "cli/results/results_input.h"
#include "cli/results/russian_plural.h"
#include "cli/results/tool_messages.h"
#include "cli/results/usage_texts.h"
#include "model/results_file.h"
#include "model/results_file_diagnosis.h"
#include "model/results_file_format.h"
#include "platform/files/posix_file.h"

namespace {

constexpr const char* kNothingAdded = "; ничего не добавлено";

// A file whose records are added, read whole before the target is locked.
struct MergeInput {
  std::string path;
  std::vector<uint8_t> bytes;
  ResultsFileLayout layout;
  dev_t device;
  ino_t inode;
};

// The input's bytes and layout; false after a message when it cannot be
// read or is not a sound results file.
bool readInput(const std::string& path, MergeInput& input) {
  input.path = path;
  // Never waits on a FIFO or a device named by mistake.
  Fd file = openRegularFile(AT_FDCWD, path.c_str());
  struct stat st;
  if (!file.ok() || fstat(file.get(), &st) != 0 ||
      !readWhole(file.get(), input.bytes, kMaxResultsFileSize + 1)) {
    failure(unreadableText(path, errno) + kNothingAdded);
    return false;
  }
  input.device = st.st_dev;
  input.inode = st.st_ino;
  if (!checkResultsFile(input.bytes, input.layout)) {
    failure(path + " повреждён: " + diagnosisText(diagnoseResultsFile(input.bytes)) +
            kNothingAdded + "\nПроверка: " + kToolName + " --file " + path + " check");
    return false;
  }
  return true;
}

// Record i of a checked file as a key of the records held.
std::string_view recordBytes(const std::vector<uint8_t>& file, const ResultsFileLayout& layout,
                             unsigned i) {
  const std::span<const uint8_t> bytes = recordBytesAt(file, layout, i);
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

struct MergeOutcome {
  std::vector<uint8_t> file;  // the new target, when anything was added
  unsigned held = 0;          // records the target held before
  unsigned added = 0, alreadyThere = 0;
  std::vector<std::string> refused;  // where, and why
};

// The target's records and after them each input record it does not hold.
// A record is held as often as the target or any one input holds it, so
// copies of one file add it once while a person saved twice stays twice.
// old, when there is one, is checked already and laid out as oldLayout.
void mergeRecords(const std::vector<uint8_t>* old, const ResultsFileLayout& oldLayout,
                  const std::vector<MergeInput>& inputs, MergeOutcome& outcome) {
  std::unordered_map<std::string_view, unsigned> heldTimes;
  if (old) {
    outcome.held = oldLayout.count;
    for (unsigned i = 0; i < oldLayout.count; ++i) ++heldTimes[recordBytes(*old, oldLayout, i)];
    outcome.file.assign(old->begin(), old->end() - kResultsCountSize);
  } else {
    outcome.file = resultsFileHeader();
  }
  size_t all = 0, done = 0;
  for (const MergeInput& input : inputs) all += input.layout.count;
  ProgressLine progress("добавление", all);
  for (const MergeInput& input : inputs) {
    std::unordered_map<std::string_view, unsigned> seenTimes;
    for (unsigned i = 0; i < input.layout.count; ++i, progress.update(++done)) {
      const size_t at = input.layout.nameOffsets[i];
      if (RecordFault fault = recordFlaw(input.bytes, at); fault.flaw != RecordFlaw::None) {
        outcome.refused.push_back(input.path + ", запись " + std::to_string(i + 1) +
                                  " со смещения " + std::to_string(at) + ": " +
                                  recordFaultText(fault));
        continue;
      }
      const std::string_view record = recordBytes(input.bytes, input.layout, i);
      if (++seenTimes[record] <= heldTimes[record]) {
        ++outcome.alreadyThere;
        continue;
      }
      ++heldTimes[record];
      outcome.file.insert(outcome.file.end(), record.begin(), record.end());
      ++outcome.added;
    }
  }
}

}  // namespace

int runMerge(const ToolContext& tool, int argc, char** argv) {
  bool help;
  std::optional<std::string> into;
  const option options[] = {{"into", required_argument, nullptr, 'i'}, {nullptr, 0, nullptr, 0}};
  auto take = [&](int code, const char* value) {
    if (code == 'i') into = value;
  };
  if (int rc = parseCommandOptions("merge", argc, argv, options, take, help)) return rc;
  if (help) return printHelp(kMergeHelp);
  if (optind >= argc)
    return usageError("merge", "нужен хотя бы один файл: merge ФАЙЛ... [--into ФАЙЛ]");
  const std::string target = into.value_or(tool.resultsPath);
  if (target.empty()) return usageError("merge", "пустое имя файла в --into");
  for (int i = optind; i < argc; ++i)
    if (argv[i][0] == '\0') return usageError("merge", "пустое имя файла");

  std::vector<MergeInput> inputs(static_cast<size_t>(argc - optind));
  for (int i = optind; i < argc; ++i)
    if (!readInput(argv[i], inputs[static_cast<size_t>(i - optind)])) return kExitFailed;

  // Through a symbolic link the file it points to is the one extended, under
  // its own folder's lock, as the program's save does.
  const auto [folderPath, fileName] = resultsFilePlace(target);
  auto folder = lockResultsFolder(folderPath);
  if (!folder) return failure("не открыть папку " + folderPath + because(errno) + kNothingAdded);
  HeldSignals held;
  // By identity, under the lock: no name, link or second path of the target
  // is taken for another file.
  struct stat st;
  if (fstatat(folder->dir(), fileName.c_str(), &st, 0) == 0)
    for (const MergeInput& input : inputs)
      if (input.device == st.st_dev && input.inode == st.st_ino)
        return failure(input.path + " — это и есть " + target +
                       ", в который добавляются записи; уберите его из списка" + kNothingAdded);
  std::vector<uint8_t> old;
  mode_t mode;
  const ResultsFileRead read = readResultsFile(*folder, fileName.c_str(), old, mode);
  if (read == ResultsFileRead::Failed)
    return failure(unreadableText(target, errno) + kNothingAdded);
  ResultsFileLayout oldLayout;
  if (read == ResultsFileRead::Read && !checkResultsFile(old, oldLayout))
    return failure(target + " повреждён: " + diagnosisText(diagnoseResultsFile(old)) +
                   kNothingAdded + "\nПроверка: " + kToolName + " --file " + target +
                   " check; исправление: " + kToolName + " --file " + target + " repair OUT");

  MergeOutcome outcome;
  mergeRecords(read == ResultsFileRead::Read ? &old : nullptr, oldLayout, inputs, outcome);
  const unsigned count = outcome.held + outcome.added;
  if (count > kMaxRecordCount)
    return failure("в " + target + " " + recordsCount(outcome.held) + ", а новых " +
                   std::to_string(outcome.added) + ": вместе больше " +
                   std::to_string(kMaxRecordCount) + ", чем вмещает файл" + kNothingAdded);
  if (outcome.added > 0) {
    appendRecordCount(outcome.file, count);
    Replaced replaced = replaceResultsFile(*folder, fileName.c_str(), outcome.file, mode);
    if (replaced == Replaced::No)
      return failure("не записать " + target + because(errno) + kNothingAdded);
    if (replaced == Replaced::Unsynced) warnUnsynced(folderPath);
  }

  std::printf("Добавлено в %s: %s.\n", target.c_str(), recordsCount(outcome.added).c_str());
  std::printf("Уже были в нём: %s.\n", recordsCount(outcome.alreadyThere).c_str());
  for (const std::string& why : outcome.refused) std::printf("Не добавлена: %s.\n", why.c_str());
  // Out before a Ctrl+C held back during the write ends the tool.
  std::fflush(stdout);
  return outcome.refused.empty() ? kExitOk : kExitFailed;
}
