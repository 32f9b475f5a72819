#include "store/save_results_dialog.h"

#include "app/current_test.h"
#include "app/no_data_notice.h"

void saveResultsDialog() {
  // A restored result is already in the file and is never written again.
  if (CurrentTest.status != ResultStatus::Unsaved) {
    showNoDataNotice();
    return;
  }
  // The results file is not there yet.
}
