#include "print/print_results.h"

#include "app/current_test.h"
#include "app/no_data_notice.h"

void printResults() {
  if (CurrentTest.status == ResultStatus::None) {
    showNoDataNotice();
    return;
  }
  // Printing is not there yet.
}
