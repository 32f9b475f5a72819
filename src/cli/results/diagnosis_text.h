#pragma once
// What check says about a results file, one line in Russian.

#include <string>

#include "model/results_file_diagnosis.h"

// "OK: 3 записи" for a sound file, otherwise what is wrong and where.
std::string diagnosisText(const ResultsFileDiagnosis& d);

// What is wrong with a record, as "пустое имя" or "сумма баллов 18, а не 20".
std::string recordFaultText(const RecordFault& fault);

// "запись N со смещения X неверна: пустое имя": the unsound record that d
// names (for UnsoundRecord, and for TooLarge with a flaw).
std::string unsoundRecordText(const ResultsFileDiagnosis& d);
