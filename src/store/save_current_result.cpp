#include "store/save_current_result.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "model/append_result_record.h"
#include "model/recovery_file.h"
#include "model/results_file.h"
#include "model/results_file_format.h"
#include "model/test_record.h"
#include "platform/files/system_error_text.h"
#include "platform/keyboard/keyboard.h"
#include "platform/screen/console.h"
#include "platform/text/cp866.h"
#include "tui/notice_box.h"

namespace {

const char* failureText(SaveFailure why) {
  switch (why) {
    case SaveFailure::FolderBusy:
      return "Файл kvtfio.dat занят другой программой, результат не записан !"_cp866;
    case SaveFailure::FileFull:
      return "Файл kvtfio.dat заполнен: в нём 65535 записей !"_cp866;
    case SaveFailure::Damaged:
    case SaveFailure::Other:
      break;
  }
  return "Ошибка записи в файл kvtfio.dat !"_cp866;
}

// Why a save failed for the rest, in CP866, for the line under the message:
// what stands in the file's place where it is no file, else what the
// system refused.
std::string failureCause(SaveFailure why, int error) {
  if (why == SaveFailure::Damaged) return "файл повреждён или чужой"_cp866;
  const ResultsFilePlace place = resultsFilePlace(kResultsFileName);
  struct stat st {};
  std::string cause = systemErrorText(error);
  if (stat((place.folder + "/" + place.name).c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) cause = "на его месте папка";
    if (S_ISFIFO(st.st_mode)) cause = "на его месте канал (FIFO)";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) cause = "на его месте устройство";
    if (S_ISSOCK(st.st_mode)) cause = "на его месте сокет";
  }
  return utf8ToCp866Lossy(cause);
}

}  // namespace

bool saveCurrentResult() {
  // What the busy notice covers, to be put back before the failed-save box.
  std::vector<uint8_t> underNotice;
  bool waited = false;
  SaveFailure why;
  bool written = appendResultRecord(
      [&waited, &underNotice] {
        underNotice.resize(80 * 25 * 2);
        gettext(1, 1, 80, 25, underNotice.data());
        drawNotice("Файл kvtfio.dat занят другой программой ..."_cp866);
        bioskey(1);  // shown now, while the save waits
        waited = true;
      },
      &why);
  const int error = errno;
  // Keys typed during the wait were typed at the notice, not at what comes
  // after it.
  if (waited) {
    while (bioskey(1)) bioskey(0);
    puttext(1, 1, 80, 25, underNotice.data());
  }
  if (!written) {
    std::string text = failureText(why);
    if (why == SaveFailure::Other || why == SaveFailure::Damaged)
      text += "\n" + failureCause(why, error);
    showNotice(text.c_str());
    return false;
  }
  settleUnsavedResult();
  return true;
}
