/*
 * Shows a fixed notice that no data has been entered.
 */
#include "app/no_data_notice.h"

#include "app/notice_box.h"
#include "platform/cp866.h"

void showNoDataNotice() {
  showNotice("Информация не введена !"_cp866);
}
