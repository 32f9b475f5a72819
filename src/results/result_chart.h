#pragma once

// Draws the column chart of the result in hand in graphics mode: 1 when drawn,
// 0 after the no-data notice when there is no result.
int drawResultChart();
