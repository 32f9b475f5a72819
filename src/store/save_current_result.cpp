#include "store/save_current_result.h"

#include "model/append_result_record.h"
#include "model/recovery_file.h"
#include "model/test_record.h"
#include "platform/keyboard/keyboard.h"
#include "platform/text/cp866.h"
#include "tui/notice_box.h"

bool saveCurrentResult() {
  bool waited = false;
  bool written = appendResultRecord([&waited] {
    drawNotice("Файл kvtfio.dat занят другой программой ..."_cp866);
    bioskey(1);  // shown now, while the save waits
    waited = true;
  });
  // Keys typed during the wait were typed at the notice, not at what comes
  // after it.
  if (waited)
    while (bioskey(1)) bioskey(0);
  if (!written) {
    showNotice("Ошибка записи в файл kvtfio.dat !"_cp866);
    return false;
  }
  settleUnsavedResult();
  return true;
}
