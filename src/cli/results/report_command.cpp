/*
 * Turns chosen records of the results file into one PDF. runReport first reads the whole command
 * line and refuses a wrong call, then loads the rows, narrows them to a list of pointers, finds
 * the interpretation text and hands writeOutputFile a callback that calls writeReport on a
 * temporary path. The pointers in that list lead into the rows, and the rows' names into the bytes
 * read from the file, so all three have to live until the PDF is finished. A missing
 * interpretation stops the run only when the user named the file.
 */
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

#include "cli/results/command_options.h"
#include "cli/results/commands.h"
#include "cli/results/group_summary.h"
#include "cli/results/name_match.h"
#include "cli/results/output_file.h"
#include "cli/results/progress_line.h"
#include "cli/results/record_choice.h"
#include "cli/results/report_pages_module.h"
#include "cli/results/results_input.h"
#include "cli/results/russian_plural.h"
#include "cli/results/text_codec.h"
#include "cli/results/tool_messages.h"
#include "cli/results/usage_texts.h"
#include "model/questionnaire.h"
#include "model/results_file_format.h"
#include "platform/desktop/desktop_start.h"
#include "platform/files/file_place.h"
#include "platform/files/posix_file.h"
#include "platform/text/utf8.h"
#include "print/result_report.h"
#include "results/interpretation_text.h"

namespace {

// Compared with what utf8Length returns, not with the byte count, so Cyrillic titles are not cut
// to half the allowance: 120 such letters take 240 bytes and still pass.
constexpr size_t kLongestTitle = 120;

// The interpretation file: the one named, else the one beside the results
// file, else the one installed with the program, and which file it is.
// Nothing, and why in error, when none can be read.
std::optional<std::vector<char>> interpretationFor(const std::string& resultsPath,
                                                   const std::optional<std::string>& named,
                                                   std::optional<FileIdentity>& read,
                                                   std::string& error) {
  // A named file is the sole candidate, so a mistyped --text is reported instead of being silently
  // replaced by another interpretation.
  std::vector<std::string> places;
  if (named) {
    places.push_back(*named);
  } else {
    places.push_back(
        (std::filesystem::path(placeOf(resultsPath).folder) / kInterpretationFileName).string());
    if (std::string shipped = shippedDataFolder(); !shipped.empty())
      places.push_back(shipped + "/" + kInterpretationFileName);
  }
  for (const std::string& path : places) {
    Fd fd = openRegularFile(AT_FDCWD, path.c_str());
    std::vector<uint8_t> bytes;
    if (fd.ok() && readWhole(fd.get(), bytes, kInterpretationMaxBytes)) {
      read = identityOf(fd.get());
      return std::vector<char>(bytes.begin(), bytes.end());
    }
    // errno still belongs to the failed open or read here, because fd is closed only at the end of
    // the loop's turn. Nothing that may change errno should come between.
    if (named)
      error = errno == ENOENT   ? "нет файла толкований " + path
              : errno == EINVAL ? path + " — не обычный файл"
                                : "не прочесть " + path + because(errno);
  }
  // With no file named, the message gives only the place beside the results file, the one where
  // the user can put a file.
  if (!named) error = "нет файла толкований " + places.front();
  return std::nullopt;
}

// What the report is asked to be beyond the records: the group's name and
// why the interpretation is missing, where it is.
struct ReportWords {
  std::string selection, title, textMissing;
};

// The report's pages written into the file at path as they are made.
bool writeReport(const std::string& path, Paper paper, const std::vector<const ResultRow*>& chosen,
                 const std::optional<std::vector<char>>& text, const ReportWords& words,
                 std::string& error) {
  // There is no O_CREAT, so the file must already exist when this runs; a wrong path gives an
  // error here, not a new file.
  Fd out(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  int writeError = out.ok() ? 0 : errno;
  std::string cause;
  std::unique_ptr<ReportPages> document = openReportPages(
      paper, "Vectorium: отчёт по группе (" + std::to_string(chosen.size()) + " чел.)",
      kQuestionnaireTitle,
      [&](const unsigned char* data, size_t size) {
        // The first failure is kept: once writeError is set, by the open above or by an earlier
        // write, nothing more is written and each later call returns false.
        if (writeError == 0 && !writeWhole(out.get(), {data, size})) writeError = errno;
        return writeError == 0;
      },
      cause);
  if (!document) {
    error = "отчёт не записать: " + cause;
    return false;
  }
  // The header is set before the first page is added, and the summary goes in after the last
  // person.
  document->setHeader(words.title);
  ProgressLine progress("отчёт", chosen.size());
  size_t done = 0;
  for (const ResultRow* row : chosen) {
    document->addReport(
        resultReport(testRecordOf(*row), text, ReportPart::Whole, words.textMissing));
    progress.update(++done);
  }
  document->addSummary(groupSummary(chosen, words.selection, words.title));
  bool made = document->finish(error);
  // close can be the first to report a failed write, so its result counts too. It is asked only
  // when all went well before, which keeps an earlier errno from being replaced.
  if (made && writeError == 0 && !out.close()) writeError = errno;
  // The system's reason takes the place of whatever finish put in error, since a failed write is
  // the cause behind a failed document.
  if (writeError != 0) error = "не записать PDF" + because(writeError);
  return made && writeError == 0;
}

// A title fit for every page's header: UTF-8 without control characters.
std::string titleProblem(const std::string& title) {
  if (!isValidUtf8(title)) return "текст --title не в UTF-8";
  // In UTF-8 every byte of a multi-byte character is 0x80 or more, so testing single bytes cannot
  // take part of a letter for a control character.
  for (unsigned char c : title)
    if (c < 0x20 || c == 0x7F) return "в тексте --title управляющий символ";
  if (utf8Length(title) > kLongestTitle)
    return "текст --title длиннее " + std::to_string(kLongestTitle) + " знаков";
  return "";
}

// The rows in alphabetical order of the names, letter case and ё aside;
// equal names keep their file order.
void sortByName(std::vector<const ResultRow*>& rows) {
  // The folded keys are built once per row, not at each comparison.
  std::vector<std::pair<std::string, const ResultRow*>> keyed;
  for (const ResultRow* row : rows) keyed.push_back({foldLetterCase(row->name), row});
  // Names that fold alike are ordered by their stored bytes, so different spellings do not mix: in
  // CP866 capitals come before small letters, and ПЕТРОВ precedes Петров. The stable sort then
  // leaves only identical names in file order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second->name) < std::tie(b.first, b.second->name);
  });
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].second;
}

}  // namespace

int runReport(const ToolContext& tool, int argc, char** argv) {
  bool help, force = false, byName = false;
  std::optional<std::string> textPath;
  std::string title;
  Paper paper = Paper::A4;
  RecordChoice choice;
  std::string wrong;
  const option options[] = {{"grep", required_argument, nullptr, 'g'},
                            {"since", required_argument, nullptr, 's'},
                            {"until", required_argument, nullptr, 'u'},
                            {"paper", required_argument, nullptr, 'p'},
                            {"text", required_argument, nullptr, 't'},
                            {"title", required_argument, nullptr, 'T'},
                            {"sort", required_argument, nullptr, 'o'},
                            {"force", no_argument, nullptr, 'f'},
                            {nullptr, 0, nullptr, 0}};
  // Called for each option parsed. Only the first complaint is kept in wrong, and it is reported
  // after parsing, so --help still works beside a bad value. A later good value does not clear an
  // earlier complaint.
  auto take = [&](int code, const char* value) {
    if (code == 't') textPath = value;
    if (code == 'f') force = true;
    if (code == 'T') {
      title = value;
      if (std::string e = titleProblem(title); !e.empty() && wrong.empty()) wrong = e;
    }
    if (code == 'o') {
      const std::string_view order = value;
      if (order == "name" || order == "file")
        byName = order == "name";
      else if (wrong.empty())
        wrong = std::string("--sort: нужно file или name, а не ") + value;
    }
    if (code == 'p') {
      if (auto p = parsePaper(value))
        paper = *p;
      else if (wrong.empty())
        wrong = std::string("--paper: нужно a4 или letter, а не ") + value;
    }
    takeChoiceOption(code, value, choice, wrong);
  };
  if (int rc = parseCommandOptions("report", argc, argv, options, take, help)) return rc;
  if (help) return printHelp(kReportHelp);
  if (!wrong.empty()) return usageError("report", wrong);
  if (optind >= argc) return usageError("report", "нужно имя файла PDF: report OUT.pdf");
  const std::string out = argv[optind];
  if (out.empty()) return usageError("report", "пустое имя файла");
  std::vector<unsigned> numbers;
  for (int i = optind + 1; i < argc; ++i) {
    std::optional<unsigned> n = recordNumber(argv[i]);
    if (!n) return usageError("report", std::string("не номер записи: ") + argv[i]);
    numbers.push_back(*n);
  }
  if (std::string e = settleChoice(choice); !e.empty()) return usageError("report", e);
  // Checked before anything is read, for a clear message of its own; the identities passed to
  // writeOutputFile below cover the interpretation file as well.
  if (sameFile(out, tool.resultsPath))
    return failure(out + " — это сам файл результатов; отчёт пишется в другой файл");

  std::vector<uint8_t> bytes;
  std::vector<ResultRow> rows;
  if (!readResultRows(tool.resultsPath, bytes, rows)) return kExitFailed;
  // Numbers start at 1, so the highest one allowed equals the row count: in a file of 10 records
  // 10 is taken and 11 fails the whole report.
  for (unsigned n : numbers)
    if (n > rows.size())
      return failure("нет записи " + std::to_string(n) + ": в файле " + recordsCount(rows.size()));
  std::vector<const ResultRow*> chosen;
  // Walking the rows, not the numbers, gives file order and drops repeats: the numbers 5 2 5
  // choose record 2, then record 5, once each. Numbers and the other filters narrow together, so a
  // record must pass both.
  for (const ResultRow& row : rows) {
    bool named =
        numbers.empty() || std::find(numbers.begin(), numbers.end(), row.number) != numbers.end();
    if (named && choiceTakes(choice, row)) chosen.push_back(&row);
  }
  if (chosen.empty()) return failure("ни одна запись не подходит; отчёт не записан");
  if (byName) sortByName(chosen);

  std::string error;
  std::optional<FileIdentity> textFile;
  std::optional<std::vector<char>> text =
      interpretationFor(tool.resultsPath, textPath, textFile, error);
  // A named file that cannot be read ends the run. Otherwise the report is still made, and the
  // reason goes both to stderr and, through textMissing, to each person's page.
  if (!text) {
    if (textPath) return failure(error);
    std::fprintf(stderr, "%s: %s; отчёт без толкований\n", kToolName, error.c_str());
  }
  ReportWords words{spanText(choice.span), title, text ? "" : error};
  // A reference into words, so the parts added below reach the summary page. With no span text, a
  // grep for Иван and some numbers it reads: с «Иван» в имени, по номерам.
  std::string& selection = words.selection;
  if (choice.grep)
    selection += (selection.empty() ? "" : ", ") + std::string("с «") + *choice.grep + "» в имени";
  if (!numbers.empty()) selection += (selection.empty() ? "" : ", ") + std::string("по номерам");
  // Neither of its inputs is written over, --force or not.
  const OutputSource source = outputSource(tool.resultsPath);
  std::vector<FileIdentity> inputs = {source.identity};
  if (textFile) inputs.push_back(*textFile);
  if (!writeOutputFile(
          out, force, inputs, source.mode,
          [&](const std::string& temp, std::string& e) {
            return writeReport(temp, paper, chosen, text, words, e);
          },
          error))
    return failure(error);
  return kExitOk;
}
