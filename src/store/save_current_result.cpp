#include "store/save_current_result.h"

#include "app/current_test.h"
#include "app/notice_box.h"
#include "platform/cp866.h"
#include "store/append_result_record.h"

bool saveCurrentResult() {
  if (!appendResultRecord()) {
    showNotice("Ошибка записи в файл kvtfio.dat !"_cp866);
    return false;
  }
  CurrentTest.status = ResultStatus::None;
  return true;
}
