/*
 * Builds the whole CSV in one string: resultsCsv makes the fields of each row, appendCsvLine joins
 * them, and csvField escapes every field, the header's included.
 */
#include "cli/results/csv_writer.h"

#include "cli/results/export_columns.h"
#include "cli/results/text_codec.h"

// The apostrophe goes on before the quoting test, so it ends up inside the quotes: =1;2 becomes
// "'=1;2". Inner quotes are doubled.
std::string csvField(std::string_view text) {
  std::string field;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
    field += '\'';
  field += text;
  if (field.find_first_of(";\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

void appendCsvLine(std::string& out, const std::vector<std::string>& fields) {
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ';';
    out += csvField(fields[i]);
  }
  out += "\r\n";
}

std::string resultsCsv(const std::vector<ResultRow>& rows, ProgressLine* progress) {
  std::string out = "\xEF\xBB\xBF";
  appendCsvLine(out, exportHeader());
  std::vector<std::string> fields;
  size_t done = 0;
  for (const ResultRow& row : rows) {
    fields = {std::to_string(row.number), dateText(row), cp866ToUtf8(row.name), sexText(row.sex)};
    // to_string takes the uint8_t as a number, so a score of 7 gives the digit 7, not a control
    // character.
    for (uint8_t score : row.scores) fields.push_back(std::to_string(score));
    fields.push_back(leadingText(row));
    appendCsvLine(out, fields);
    if (progress) progress->update(++done);
  }
  return out;
}
