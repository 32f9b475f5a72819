#include "cli/results/results_input.h"

#include <fcntl.h>

#include <cerrno>

#include "cli/results/diagnosis_text.h"
#include "cli/results/tool_messages.h"
#include "model/results_file_format.h"
#include "platform/desktop/desktop_start.h"
#include "platform/files/posix_file.h"

std::string unreadableText(const std::string& path, int error) {
  if (error == ENOENT) {
    std::string text = "нет файла результатов " + path;
    // Without --file: the user may be looking for the desktop start's file.
    std::string desktop = path == std::string("./") + kResultsFileName ? existingUserDataFile(kResultsFileName) : "";
    if (!desktop.empty())
      text += "\nпрограмма, запущенная с рабочего стола, хранит результаты в " + desktop +
              "\nдля него: " + kToolName + " --file " + desktop + " КОМАНДА";
    return text;
  }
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
