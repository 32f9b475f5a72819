#include "cli/results/results_input.h"

#include <fcntl.h>

#include <cerrno>

#include "cli/results/diagnosis_text.h"
#include "cli/results/tool_messages.h"
#include "model/results_file_format.h"
#include "platform/files/posix_file.h"

std::string unreadableText(const std::string& path, int error) {
  if (error == ENOENT) return "нет файла результатов " + path;
  if (error == EINVAL) return path + " — не обычный файл";
  if (error == EFBIG) {
    ResultsFileDiagnosis tooLarge{};
    tooLarge.fault = ResultsFileFault::TooLarge;
    return path + " повреждён: " + diagnosisText(tooLarge);
  }
  return "не прочесть " + path + because(error);
}

bool readResultsInput(const std::string& path, std::vector<uint8_t>& bytes) {
  // Never waits on a FIFO or a device named by mistake.
  Fd file = openRegularFile(AT_FDCWD, path.c_str());
  // One byte more than the format holds is enough to tell a file too large,
  // and keeps a huge file named by mistake out of memory.
  if (!file.ok() || !readWhole(file.get(), bytes, kMaxResultsFileSize + 1)) {
    failure(unreadableText(path, errno));
    return false;
  }
  return true;
}

bool readResultRows(const std::string& path, std::vector<uint8_t>& bytes,
                    std::vector<ResultRow>& rows) {
  if (!readResultsInput(path, bytes)) return false;
  auto layout = checkResultsFile(bytes);
  if (!layout) {
    failure(path + " повреждён: " + diagnosisText(diagnoseResultsFile(bytes)) +
            "\nПроверка: " + kToolName + " check; исправление: " + kToolName + " repair OUT");
    return false;
  }
  rows = resultRows(bytes, *layout);
  return true;
}
