#pragma once
// Fixture for the tests of the chart on a terminal: the chart of a result
// drawn in graphics mode, Иванов Иван with the scores 3 8 1 4 4 (Техника
// the highest, Человек the lowest).

#include "model/test_record.h"
#include "platform/text/cp866.h"
#include "results/result_chart.h"
#include "support/graphics_mode_test.h"

class DrawnChartTest : public GraphicsModeTest {
 protected:
  void SetUp() override {
    GraphicsModeTest::SetUp();
    resetCurrentTest();
    CurrentTest.status = ResultStatus::Unsaved;
    CurrentTest.scores = {3, 8, 1, 4, 4};
    CurrentTest.personName = std::string("Иванов Иван"_cp866);
    ASSERT_EQ(drawResultChart(), 1);
  }
  void TearDown() override {
    resetCurrentTest();
    GraphicsModeTest::TearDown();
  }
};
