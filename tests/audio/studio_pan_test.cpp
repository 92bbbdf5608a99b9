// Stereo placement of an instance: each side's level for a pan value, the
// default centre, and bad values refused.
#include "studio_fixture.h"

namespace audiotest {
namespace {

TEST_F(StudioTest, PanSetsTheLevelOfEachSide) {
  const double full = 0.5 / std::sqrt(2.0);  // the 0.5 sine of the test loop
  struct Case {
    float pan;
    double left, right;
  };
  for (const Case& c : {Case{0, 1, 1}, Case{-1, 1, 0}, Case{1, 0, 1}, Case{0.5f, 0.5, 1}, Case{-0.25f, 1, 0.75}}) {
    EventInstance in = play("event:/loop");
    ASSERT_EQ(in.setPan(c.pan), Result::OK);
    const auto out = span(render(0.3), 0.05, 0.3);
    EXPECT_NEAR(channelRms(out, 0), full * c.left, 0.01) << c.pan;
    EXPECT_NEAR(channelRms(out, 1), full * c.right, 0.01) << c.pan;
    in.stop(StopMode::IMMEDIATE);
    render(0.01);
  }
}

TEST_F(StudioTest, PanDefaultsToTheCentreAndRefusesBadValues) {
  EventInstance in = play("event:/loop");
  float pan = 9;
  ASSERT_EQ(in.getPan(&pan), Result::OK);
  EXPECT_EQ(pan, 0);
  EXPECT_EQ(in.setPan(std::nanf("")), Result::ERR_INVALID_PARAM);
  EXPECT_EQ(in.setPan(1.5f), Result::ERR_INVALID_PARAM);
  EXPECT_EQ(in.setPan(-1.01f), Result::ERR_INVALID_PARAM);
  in.getPan(&pan);
  EXPECT_EQ(pan, 0);
}

}  // namespace
}  // namespace audiotest
