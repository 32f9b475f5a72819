/*
 * Passes one fixed line to the shared notice box, which waits for a key.
 */
#include "tui/no_data_notice.h"

#include "platform/text/cp866.h"
#include "tui/notice_box.h"

void showNoDataNotice() {
  showNotice("Информация не введена !"_cp866);
}
