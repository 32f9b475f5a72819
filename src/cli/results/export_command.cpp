/*
 * Exports the chosen records as CSV, XLSX or both. runExport settles all options and output paths
 * before it reads the results, filters the rows once, and passes them to writeOutputFile with a
 * callback that fills the file whose path it is given.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "cli/results/command_options.h"
#include "cli/results/commands.h"
#include "cli/results/csv_writer.h"
#include "platform/files/file_place.h"
#include "cli/results/output_file.h"
#include "cli/results/progress_line.h"
#include "cli/results/record_choice.h"
#include "cli/results/results_input.h"
#include "cli/results/tool_messages.h"
#include "cli/results/usage_texts.h"
#include "cli/results/xlsx_writer.h"
#include "platform/files/posix_file.h"

namespace {

// The text is complete in memory before the file is opened, so the progress line counts rows
// formatted, not bytes written.
bool writeCsvFile(const std::vector<ResultRow>& rows, const std::string& path, std::string& error) {
  ProgressLine progress("выгрузка CSV", rows.size());
  const std::string csv = resultsCsv(rows, &progress);
  // No O_CREAT: the file must already exist at path, otherwise the open fails.
  Fd out(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  // close is part of the test because some file systems report a failed write only then. The chain
  // stops at the first failing step, and errno is read right after it.
  if (out.ok() &&
      writeWhole(out.get(), {reinterpret_cast<const uint8_t*>(csv.data()), csv.size()}) &&
      out.close())
    return true;
  error = "не записать CSV" + because(errno);
  return false;
}

}  // namespace

int runExport(const ToolContext& tool, int argc, char** argv) {
  bool help, force = false;
  std::optional<std::string> csvPath, xlsxPath;
  RecordChoice choice;
  std::string wrong;
  const option options[] = {
      {"csv", required_argument, nullptr, 'c'},   {"xlsx", required_argument, nullptr, 'x'},
      {"force", no_argument, nullptr, 'f'},       {"since", required_argument, nullptr, 's'},
      {"until", required_argument, nullptr, 'u'}, {nullptr, 0, nullptr, 0}};
  // take cannot stop the parsing, so a bad choice value is left in wrong and looked at afterwards.
  // A repeated --csv or --xlsx keeps the last path.
  auto take = [&](int code, const char* value) {
    if (code == 'c') csvPath = value;
    if (code == 'x') xlsxPath = value;
    if (code == 'f') force = true;
    takeChoiceOption(code, value, choice, wrong);
  };
  if (int rc = parseCommandOptions("export", argc, argv, options, take, help)) return rc;
  // Comes before the checks on values, so --help is answered even beside a bad date or with no
  // output named.
  if (help) return printHelp(kExportHelp);
  if (!wrong.empty()) return usageError("export", wrong);
  if (std::string e = settleChoice(choice); !e.empty()) return usageError("export", e);
  if (optind < argc) return usageError("export", std::string("лишнее: ") + argv[optind]);
  if (!csvPath && !xlsxPath) return usageError("export", "нужен --csv OUT или --xlsx OUT");
  if ((csvPath && csvPath->empty()) || (xlsxPath && xlsxPath->empty()))
    return usageError("export", "пустое имя файла");
  // Equal spelling is enough to refuse; sameFile is asked about two spellings of one place, such
  // as a.csv and ./a.csv.
  if (csvPath && xlsxPath && (*csvPath == *xlsxPath || sameFile(*csvPath, *xlsxPath)))
    return usageError("export", "CSV и XLSX в один файл не уместятся: нужны два имени");
  // Not even --force writes a table over the results themselves.
  for (const auto& out : {csvPath, xlsxPath})
    if (out && sameFile(*out, tool.resultsPath))
      return failure(*out + " — это сам файл результатов; выгрузка пишется в другой файл");

  std::vector<uint8_t> bytes;
  std::vector<ResultRow> rows;
  if (!readResultRows(tool.resultsPath, bytes, rows)) return kExitFailed;
  // Filtered once, so both tables hold the same rows. Each row keeps its own number: with record 1
  // left out, the table can begin at 2.
  std::erase_if(rows, [&](const ResultRow& row) { return !choiceTakes(choice, row); });
  const OutputSource source = outputSource(tool.resultsPath);
  std::string error;
  if (csvPath &&
      !writeOutputFile(
          *csvPath, force, {&source.identity, 1}, source.mode,
          [&](const std::string& temp, std::string& e) { return writeCsvFile(rows, temp, e); },
          error))
    return failure(error);
  // Starts only after the CSV has succeeded or was not asked for. If this one fails, nothing here
  // takes the CSV back.
  if (xlsxPath &&
      !writeOutputFile(
          *xlsxPath, force, {&source.identity, 1}, source.mode,
          [&](const std::string& temp, std::string& e) { return writeResultsXlsx(temp, rows, e); },
          error))
    return failure(error);
  return kExitOk;
}
