#include "cli/results/diagnosis_text.h"

#include "cli/results/russian_plural.h"
#include "model/results_file_format.h"

std::string diagnosisText(const ResultsFileDiagnosis& d) {
  const std::string at = " со смещения " + std::to_string(d.faultOffset);
  const std::string record = "запись " + std::to_string(d.brokenRecord) + at;
  switch (d.fault) {
    case ResultsFileFault::None:
      return "OK: " + recordsCount(d.count);
    case ResultsFileFault::Empty:
      return "файл пуст (0 байт): нет даже заголовка";
    case ResultsFileFault::ShortHeader:
      return "заголовок неполный: в файле " + bytesCount(d.size) + ", а заголовок занимает " +
             std::to_string(kResultsHeaderSize);
    case ResultsFileFault::NoCount:
      return "за заголовком " + bytesCount(d.size - kResultsHeaderSize) +
             ": нет счётчика записей (2 байта)";
    case ResultsFileFault::NoRecords:
      return "в файле нет ни одной записи (счётчик 0)";
    case ResultsFileFault::CountMismatch:
      return "счётчик: " + recordsCount(d.count) + ", а в файле " +
             recordsCount(d.wholeRecords.size());
    case ResultsFileFault::NameWithoutEnd:
      return record + ": имя без конца (нет нулевого байта до счётчика записей)";
    case ResultsFileFault::RecordPastEnd:
      return record + " выходит за конец данных на " + bytesCount(d.faultBytes);
    case ResultsFileFault::CountMissing:
      return "нет счётчика записей: " + recordsCount(d.wholeRecords.size()) +
             " доходят до самого конца файла";
    case ResultsFileFault::TrailingBytes:
      return "после счётчика записей (" + recordsCount(d.count) + ") ещё " +
             bytesCount(d.faultBytes) + at;
    case ResultsFileFault::TooLarge:
      return "файл слишком велик: в файле результатов не бывает больше " +
             bytesCount(kMaxResultsFileSize);
  }
  return {};
}
