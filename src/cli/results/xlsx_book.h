#pragma once
// The export's workbook as the XLSX module takes it: every text already in
// UTF-8 and every figure worked out, so the module holds nothing of the
// tool's but this. The records come one at a time, so none of the book
// waits whole in memory.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct XlsxRecord {
  unsigned number;
  int year, month, day;  // year 0: a date the calendar lacks, written as dateText
  std::string dateText;
  std::string name;
  std::string sex;
  std::array<unsigned, 5> scores;
  std::string leading;
};

struct XlsxScale {
  std::string name;
  double mean;
  unsigned leaders;  // persons whose highest score is on it, ties counted for each
};

struct XlsxBook {
  std::vector<std::string> header;  // the records sheet's columns
  size_t records;
  // Fills record i of records, in order.
  std::function<void(size_t i, XlsxRecord& record)> record;
  std::vector<XlsxScale> scales;
  std::string tieNote;  // under the summary's table
  // Told how many records are written, as they are.
  std::function<void(size_t done)> progress;
};

// The module and its entry point, found by name once it is loaded: the
// workbook written to path; false and why (Russian) in *error when it
// cannot be.
inline constexpr const char* kXlsxModuleFile = "vectorium-xlsx.so";
using WriteXlsxEntry = bool (*)(const char* path, const XlsxBook& book, std::string* error);
inline constexpr const char* kWriteXlsxEntry = "vectorium_write_xlsx";
