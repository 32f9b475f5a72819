/*
 * Puts a copy of the new result on disk and warns the user if that fails.
 */
#include "store/keep_new_result.h"

#include "model/recovery_file.h"
#include "platform/text/cp866.h"
#include "tui/notice_box.h"

void keepNewResult() {
  if (!keepUnsavedResult())
    showNotice("Копия результата не записана на диск, он только в памяти !"_cp866);
}
