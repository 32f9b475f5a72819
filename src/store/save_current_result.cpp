#include "store/save_current_result.h"

#include <vector>

#include "model/append_result_record.h"
#include "model/recovery_file.h"
#include "model/test_record.h"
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
    case SaveFailure::Other:
      break;
  }
  return "Ошибка записи в файл kvtfio.dat !"_cp866;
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
  // Keys typed during the wait were typed at the notice, not at what comes
  // after it.
  if (waited) {
    while (bioskey(1)) bioskey(0);
    puttext(1, 1, 80, 25, underNotice.data());
  }
  if (!written) {
    showNotice(failureText(why));
    return false;
  }
  settleUnsavedResult();
  return true;
}
