/*
 * Turns the diagnosis of a results file, or the flaw of a single record, into a Russian phrase.
 * diagnosisText picks the wording by fault and hands an unsound record on to unsoundRecordText,
 * which joins the record's place to the text from recordFaultText.
 */
#include "cli/results/diagnosis_text.h"

#include <cstdio>

#include "cli/results/result_rows.h"
#include "cli/results/russian_plural.h"
#include "model/questionnaire.h"
#include "model/results_file_format.h"

namespace {

// Two digits at least, so byte 7 reads 0x07.
std::string hexByte(unsigned byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

}  // namespace

// The meaning of fault.value follows the flaw: a length, a byte, a score or a sum. fault.scale is
// read only for ScoreTooHigh. With None the result is empty.
std::string recordFaultText(const RecordFault& fault) {
  switch (fault.flaw) {
    case RecordFlaw::EmptyName:
      return "пустое имя";
    case RecordFlaw::NameTooLong:
      return "имя длиннее " + std::to_string(kPersonNameLength) + " знаков (" +
             std::to_string(fault.value) + ")";
    case RecordFlaw::ControlInName:
      return "в имени управляющий знак " + hexByte(fault.value);
    case RecordFlaw::NoDay:
      return "день 0";
    case RecordFlaw::NoMonth:
      return "месяц 0";
    case RecordFlaw::NoSex:
      return "пол не м и не ж";
    case RecordFlaw::ScoreTooHigh:
      return "балл " + std::to_string(fault.value) + " по шкале «" + scaleNameUtf8(fault.scale) +
             "», а больше " + std::to_string(kKeyPairsPerScale) + " не бывает";
    case RecordFlaw::WrongScoreSum:
      return "сумма баллов " + std::to_string(fault.value) + ", а не " +
             std::to_string(kQuestionCount);
    case RecordFlaw::None:
      break;
  }
  return {};
}

namespace {

std::string recordAt(const ResultsFileDiagnosis& d) {
  return "запись " + std::to_string(d.brokenRecord) + " со смещения " +
         std::to_string(d.faultOffset);
}

}  // namespace

std::string unsoundRecordText(const ResultsFileDiagnosis& d) {
  return recordAt(d) + " неверна: " + recordFaultText(d.flaw);
}

std::string diagnosisText(const ResultsFileDiagnosis& d) {
  // Built before the switch though few cases use them; faultOffset and brokenRecord reach the
  // message only in those cases.
  const std::string at = " со смещения " + std::to_string(d.faultOffset);
  const std::string record = recordAt(d);
  switch (d.fault) {
    case ResultsFileFault::None:
      return "OK: " + recordsCount(d.count);
    case ResultsFileFault::Empty:
      return "файл пуст (0 байт): нет даже заголовка";
    case ResultsFileFault::ShortHeader:
      return "заголовок неполный: в файле " + bytesCount(d.size) + ", а заголовок занимает " +
             std::to_string(kResultsHeaderSize);
    case ResultsFileFault::NoCount:
      // Tells how many bytes follow the header, so d.size must not be below kResultsHeaderSize
      // here.
      return "за заголовком " + bytesCount(d.size - kResultsHeaderSize) +
             ": нет счётчика записей (2 байта)";
    case ResultsFileFault::NoRecords:
      return "в файле нет ни одной записи (счётчик 0)";
    case ResultsFileFault::CountMismatch:
      // Sets the stored counter against the records actually found: a counter of 5 over 3 whole
      // records names both numbers.
      return "счётчик: " + recordsCount(d.count) + ", а в файле " +
             recordsCount(d.wholeRecords.size());
    case ResultsFileFault::NameWithoutEnd:
      return record + ": имя без конца (нет нулевого байта до счётчика записей)";
    case ResultsFileFault::RecordPastEnd:
      return record + " выходит за конец данных на " + bytesCount(d.faultBytes);
    case ResultsFileFault::CountMissing:
      // There is no stored counter to quote in this case, so the number comes from wholeRecords.
      return "нет счётчика записей: " + recordsCount(d.wholeRecords.size()) +
             " доходят до самого конца файла";
    case ResultsFileFault::TrailingBytes:
      return "после счётчика записей (" + recordsCount(d.count) + ") ещё " +
             bytesCount(d.faultBytes) + at;
    // Only the size limit is told here; a caller that also wants the flaw of a record has to ask
    // unsoundRecordText itself.
    case ResultsFileFault::TooLarge:
      return "файл слишком велик: в файле результатов не бывает больше " +
             bytesCount(kMaxResultsFileSize);
    case ResultsFileFault::UnsoundRecord:
      return unsoundRecordText(d);
  }
  // Reached only by a value no case handles. Without a default label, a compiler's switch warning
  // can point at a new fault that still lacks its text.
  return {};
}
