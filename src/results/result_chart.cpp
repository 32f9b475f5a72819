#include "results/result_chart.h"

#include "app/current_test.h"
#include "app/no_data_notice.h"

int drawResultChart() {
  if (CurrentTest.status == ResultStatus::None) {
    showNoDataNotice();
    return 0;
  }
  // The graphics screen is not there yet: nothing is drawn.
  return 0;
}
