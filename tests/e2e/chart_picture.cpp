/*
 * Puts a name and five scores into CurrentTest, after resetting it and the virtual PC, has the
 * program draw their chart and returns a reference to the program's own framebuffer, not a picture
 * kept per call.
 */
#include "chart_picture.h"

#include <gtest/gtest.h>

#include "cp866_bytes.h"
#include "model/test_record.h"
#include "platform/virtual_pc.h"
#include "results/result_chart.h"

const Framebuffer& chartFor(const std::string& name, const std::array<uint8_t, 5>& scores) {
  resetVirtualPc();
  resetCurrentTest();
  const std::vector<uint8_t> cp866 = cp866Bytes(name);
  CurrentTest.status = ResultStatus::Unsaved;
  CurrentTest.personName = std::string(cp866.begin(), cp866.end());
  for (size_t i = 0; i < scores.size(); ++i) CurrentTest.scores[i] = scores[i];
  EXPECT_EQ(drawResultChart(), 1);
  EXPECT_TRUE(framebuffer().active);
  return framebuffer();
}
