#pragma once
// The columns of an exported table, the same in CSV and XLSX.

#include <string>
#include <vector>

#include "model/test_record.h"

enum ExportColumn : int {
  kNumberColumn = 0,
  kDateColumn = 1,
  kNameColumn = 2,
  kSexColumn = 3,
  kFirstScoreColumn = 4,  // one column per scale, in scale order
  kLeadingColumn = kFirstScoreColumn + kScaleCount,
  kExportColumnCount = kLeadingColumn + 1,
};

// The header row: number, date, name, sex, the scale names, leading scales.
std::vector<std::string> exportHeader();
