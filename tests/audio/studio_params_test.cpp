// Parameters: which sound plays for which value, and changes while playing.
#include "studio_fixture.h"

namespace audiotest {
namespace {

TEST_F(StudioTest, ParameterRangesSelectTheirSound) {
  struct Case {
    float value;
    double hz;
  } cases[] = {{0.f, 220}, {0.5f, 220}, {1.f, 880}, {1.99f, 880}, {2.5f, 880}, {-4.f, 220}, {99.f, 880}};
  // 2.5 is the 440 Hz tone at pitch 2; out-of-range values are clamped into [0, 3] (-4 -> 0, 99 -> 3).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EventDescription d;
    sys->getEvent("event:/switch", &d);
    EventInstance in;
    d.createInstance(&in);
    ASSERT_EQ(in.setParameterValueByIndex(0, c.value), Result::OK);
    in.start();
    render(0.02);
    const auto out = render(0.2);
    EXPECT_GT(rms(out), kAudible);
    EXPECT_NEAR(pitchHz(out), c.hz, 10);
    in.stop(StopMode::IMMEDIATE);
    in.release();
  }
}

// A released instance's slot is taken again (its lists' memory kept): the
// new instance starts with the first value and plays only its own sound.
TEST_F(StudioTest, ReusedSlotStartsAsNewInstance) {
  EventInstance old = play("event:/switch");
  ASSERT_EQ(old.setParameterValueByIndex(0, 1.5f), Result::OK);
  render(0.2);
  old.stop(StopMode::IMMEDIATE);
  old.release();
  render(0.02);
  EXPECT_FALSE(old.isValid());

  EventDescription d;
  ASSERT_EQ(sys->getEvent("EVENT:/Switch", &d), Result::OK);
  EventInstance in;
  ASSERT_EQ(d.createInstance(&in), Result::OK);
  float v = -1;
  ASSERT_EQ(in.getParameterValueByIndex(0, &v), Result::OK);
  EXPECT_EQ(v, 0.f);
  EXPECT_LT(rms(render(0.1)), kAudible);  // nothing left of the old voices
  in.start();
  render(0.02);
  EXPECT_NEAR(pitchHz(render(0.2)), 220, 10);
}

TEST_F(StudioTest, ClampedValueIsStored) {
  EventInstance in = play("event:/switch");
  in.setParameterValueByIndex(0, 99.f);
  float v = 0;
  ASSERT_EQ(in.getParameterValueByIndex(0, &v), Result::OK);
  EXPECT_EQ(v, 3.f);
}

TEST_F(StudioTest, ParameterLookupByNameAndIndex) {
  EventDescription d;
  sys->getEvent("event:/switch", &d);
  ParameterDescription p;
  ASSERT_EQ(d.getParameter("Switch", &p), Result::OK);
  EXPECT_EQ(p.index, 0);
  EXPECT_EQ(p.maximum, 3.f);
  EXPECT_NE(d.getParameter("texture", &p), Result::OK);
  EXPECT_EQ(p.index, -1);

  EventInstance in = play("event:/switch");
  EXPECT_EQ(in.setParameterValueByIndex(-1, 1.f), Result::ERR_INVALID_PARAM);
  EXPECT_EQ(in.setParameterValueByIndex(1, 1.f), Result::ERR_INVALID_PARAM);
  EXPECT_EQ(in.setParameterValueByIndex(0, NAN), Result::ERR_INVALID_PARAM);
  EXPECT_EQ(in.setParameterValueByName("nope", 1.f), Result::ERR_INVALID_PARAM);
  EXPECT_EQ(in.setParameterValueByName("Switch", 1.5f), Result::OK);
  render(0.2);  // crossfade 0.1 s
  EXPECT_NEAR(pitchHz(render(0.3)), 880, 10);
}

TEST_F(StudioTest, ChangeWhilePlayingCrossfades) {
  EventInstance in = play("event:/switch");
  const auto before = render(0.3);
  EXPECT_NEAR(pitchHz(before), 220, 5);
  in.setParameterValueByIndex(0, 1.5f);
  const auto during = render(0.1);
  const auto after = render(0.3);
  EXPECT_NEAR(pitchHz(after), 880, 10);
  // No dip to silence while the two overlap.
  EXPECT_GT(rms(during, 0.03, 0.07), kAudible * 0.5);
  // And back again: the leaving sound returns.
  in.setParameterValueByIndex(0, 0.2f);
  in.setParameterValueByIndex(0, 1.5f);
  in.setParameterValueByIndex(0, 0.2f);
  render(0.2);
  EXPECT_NEAR(pitchHz(render(0.3)), 220, 5);
  EXPECT_EQ(sys->getPlayingVoiceCount(), 1);
}

TEST_F(StudioTest, HoldKeepsTheSoundChosenAtStart) {
  EventInstance in = play("event:/hit");  // default texture 0.1 -> 220 Hz
  render(0.1);
  in.setParameterValueByIndex(0, 0.9f);
  render(0.1);
  EXPECT_NEAR(pitchHz(render(0.2)), 220, 5);
  in.start();  // a new start takes the new value
  render(0.02);
  EXPECT_NEAR(pitchHz(render(0.2)), 880, 10);
}

}  // namespace
}  // namespace audiotest
