// The blink's phases frame by frame at 70 Hz, and how long a host may
// sleep before the next change it must show.

#include "platform/picture/blink_clock.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct PhaseCase {
  int64_t ms;
  BlinkPhase want;
};

void PrintTo(const PhaseCase& c, std::ostream* os) {
  *os << c.ms << " ms";
}

// Frame f starts at f * 1000 / 70 ms: frame 8 at 114.3, 16 at 228.6, 24 at
// 342.9, 32 at 457.1.
const PhaseCase kPhaseCases[] = {
    {0, {true, true}},     {114, {true, true}},   {115, {true, false}},
    {228, {true, false}},  {229, {false, true}},  {342, {false, true}},
    {343, {false, false}}, {457, {false, false}}, {458, {true, true}},
};

class BlinkPhases : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(BlinkPhases, FollowTheFrameCount) {
  EXPECT_EQ(blinkPhaseAt(GetParam().ms), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Frames, BlinkPhases, ::testing::ValuesIn(kPhaseCases));

TEST(BlinkWait, SleepsUntilTheNextChangeShownAndForEverWhenNothingBlinks) {
  EXPECT_EQ(msUntilBlinkChange(0, false, false), -1);
  EXPECT_EQ(msUntilBlinkChange(0, true, false), 229);  // characters only: frame 16
  EXPECT_EQ(msUntilBlinkChange(0, false, true), 115);  // the cursor: frame 8
  EXPECT_EQ(msUntilBlinkChange(0, true, true), 115);
  EXPECT_EQ(msUntilBlinkChange(228, true, false), 1);
  EXPECT_EQ(msUntilBlinkChange(229, true, false), 458 - 229);
  // The phase at the moment woken is the new one.
  int64_t at = 100;
  BlinkPhase before = blinkPhaseAt(at);
  EXPECT_NE(blinkPhaseAt(at + msUntilBlinkChange(at, false, true)).cursor, before.cursor);
}

}  // namespace
