#include "store/save_current_result.h"

#include "model/append_result_record.h"
#include "model/recovery_file.h"
#include "model/test_record.h"
#include "platform/cp866.h"
#include "tui/notice_box.h"

bool saveCurrentResult() {
  if (!appendResultRecord()) {
    showNotice("Ошибка записи в файл kvtfio.dat !"_cp866);
    return false;
  }
  settleUnsavedResult();
  return true;
}
