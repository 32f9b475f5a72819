#pragma once

#include <array>
#include <cstdint>

#include "model/test_record.h"
#include "platform/printer/printed_report.h"

inline constexpr const char* kResultChartTitle = "График направленности личности";

// Draws the column chart of the result in hand in graphics mode: 1 when drawn,
// 0 after the no-data notice when there is no result.
int drawResultChart();

// The chart of these scores as the screen draws it (below its title and
// name line): the axes, the scale marks, the legend and the columns, for
// the screen and for every page that redraws it.
ReportChart describeResultChart(const std::array<uint8_t, kScaleCount>& scores);

// A group's chart on the same axes: one column per scale as tall as its
// mean score, the highest mean's column filled as a leading one, the lowest
// as a minimum.
ReportChart describeGroupChart(const std::array<double, kScaleCount>& means);
