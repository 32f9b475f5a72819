#include "cli/results/results_input.h"

#include <fcntl.h>

#include <cerrno>

#include "cli/results/diagnosis_text.h"
#include "cli/results/tool_messages.h"
#include "platform/posix_file.h"

bool readResultsInput(const std::string& path, std::vector<uint8_t>& bytes) {
  Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.ok()) {
    if (errno == ENOENT)
      failure("нет файла результатов " + path);
    else
      failure("не открыть " + path + because(errno));
    return false;
  }
  errno = 0;
  if (!readWhole(file.get(), bytes)) {
    failure("не прочесть " + path + (errno ? because(errno) : ": это не обычный файл"));
    return false;
  }
  return true;
}

bool soundResultRows(const std::string& path, const std::vector<uint8_t>& bytes,
                     std::vector<ResultRow>& rows) {
  auto layout = checkResultsFile(bytes);
  if (!layout) {
    failure(path + " повреждён: " + diagnosisText(diagnoseResultsFile(bytes)) +
            "\nПроверка: " + kToolName + " check; исправление: " + kToolName + " repair OUT");
    return false;
  }
  rows = resultRows(bytes, *layout);
  return true;
}
