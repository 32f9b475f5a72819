/*
 * Builds the header row, its titles in the order of ExportColumn, with the scale names filling the
 * columns between sex and leading scale.
 */
#include "cli/results/export_columns.h"

#include "cli/results/result_rows.h"

std::vector<std::string> exportHeader() {
  std::vector<std::string> header = {"№", "Дата", "Фамилия, имя", "Пол"};
  for (int s = 0; s < kScaleCount; ++s) header.push_back(scaleNameUtf8(s));
  header.push_back("Ведущая шкала");
  return header;
}
