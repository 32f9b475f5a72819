#include "cli/results/results_input.h"

#include <fcntl.h>

#include <cerrno>

#include "cli/results/diagnosis_text.h"
#include "cli/results/tool_messages.h"
#include "platform/posix_file.h"

bool readResultsInput(const std::string& path, std::vector<uint8_t>& bytes) {
  // Never waits on a FIFO or a device named by mistake.
  Fd file = openRegularFile(AT_FDCWD, path.c_str());
  if (!file.ok()) {
    if (errno == ENOENT)
      failure("нет файла результатов " + path);
    else if (errno == EINVAL)
      failure(path + " — не обычный файл");
    else
      failure("не открыть " + path + because(errno));
    return false;
  }
  if (!readWhole(file.get(), bytes)) {
    failure("не прочесть " + path + because(errno));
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
