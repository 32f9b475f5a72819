/*
 * Prints the chosen records to stdout, as aligned text or as JSON lines. The file is read whole
 * and filtered first, because the name column's width depends on all the records shown; the lines
 * are then built one by one and written out in blocks.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "cli/results/command_options.h"
#include "cli/results/commands.h"
#include "cli/results/json_lines.h"
#include "cli/results/record_choice.h"
#include "cli/results/results_input.h"
#include "cli/results/text_codec.h"
#include "cli/results/tool_messages.h"
#include "cli/results/usage_texts.h"

namespace {

// One aligned line: number, date, name, sex, the five scores, the leading
// scales.
std::string listLine(const ResultRow& row, size_t numberWidth, size_t nameWidth) {
  // Right-aligns the number. numberWidth must be no less than its digits, or the unsigned
  // subtraction wraps; runList ensures that by measuring over the whole file.
  std::string number = std::to_string(row.number);
  std::string line(numberWidth - number.size(), ' ');
  std::string date = dateText(row);
  date.resize(std::max<size_t>(date.size(), 10), ' ');  // a date as stored is shorter
  line += number + "  " + date + "  ";
  std::string name = cp866ToUtf8(row.name);
  // Padding counts characters, not bytes: a Cyrillic letter takes two bytes in UTF-8, so size()
  // would leave such names short of the column. nameWidth must be at least the name's length.
  line += name + std::string(nameWidth - utf8Length(name), ' ') + "  ";
  line += sexText(row.sex) + " ";
  for (uint8_t score : row.scores) line += ' ' + std::to_string(score);
  line += "  " + leadingText(row) + "\n";
  return line;
}

}  // namespace

int runList(const ToolContext& tool, int argc, char** argv) {
  bool help, json = false;
  RecordChoice choice;
  std::string wrong;
  const option options[] = {{"json", no_argument, nullptr, 'j'},
                            {"grep", required_argument, nullptr, 'g'},
                            {"since", required_argument, nullptr, 's'},
                            {"until", required_argument, nullptr, 'u'},
                            {nullptr, 0, nullptr, 0}};
  auto take = [&](int code, const char* value) {
    if (code == 'j') json = true;
    takeChoiceOption(code, value, choice, wrong);
  };
  // Parsing comes first, then help, then the wrong date noted by take; settleChoice must run
  // before choiceTakes, since it prepares the folded --grep text.
  if (int rc = parseCommandOptions("list", argc, argv, options, take, help)) return rc;
  if (help) return printHelp(kListHelp);
  if (!wrong.empty()) return usageError("list", wrong);
  if (std::string e = settleChoice(choice); !e.empty()) return usageError("list", e);
  if (optind < argc) return usageError("list", std::string("лишнее: ") + argv[optind]);

  std::vector<uint8_t> bytes;
  std::vector<ResultRow> rows;
  if (!readResultRows(tool.resultsPath, bytes, rows)) return kExitFailed;
  // Points into rows, which must not change from here on.
  std::vector<const ResultRow*> shown;
  size_t nameWidth = 0;
  for (const ResultRow& row : rows) {
    if (!choiceTakes(choice, row)) continue;
    shown.push_back(&row);
    nameWidth = std::max(nameWidth, row.name.size());  // one CP866 byte, one character
  }
  // Taken from the count of all rows, not of those shown: with 120 records in the file the column
  // is 3 wide even if only number 7 is listed.
  const size_t numberWidth = std::to_string(rows.size()).size();
  std::string out;
  for (const ResultRow* row : shown) {
    out += json ? jsonLine(*row) : listLine(*row, numberWidth, nameWidth);
    // Writes whenever more than 65536 bytes have gathered, so a long list is not held in memory as
    // one text; the remainder goes out after the loop.
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  // Pushes out what stdio still buffers, so a failure of that last write is reported and not lost
  // at exit.
  if (std::fflush(stdout) != 0) return failure("не вывести список" + because(errno));
  return kExitOk;
}
