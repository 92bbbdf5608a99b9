// Playback through the studio-audio API, measured on the pulled mix.
#include "studio_fixture.h"

namespace audiotest {
namespace {

TEST_F(StudioTest, OneShotIsAudibleForItsLengthThenStops) {
  EXPECT_LT(rms(render(0.1)), kSilent);
  EventInstance shot = play("event:/shot");  // 0.25 s of 220 Hz
  EXPECT_EQ(state(shot), PlaybackState::PLAYING);
  auto out = render(0.5);
  EXPECT_GT(rms(out, 0.01, 0.24), kAudible);
  EXPECT_LT(rms(out, 0.26, 0.5), kSilent);
  EXPECT_NEAR(pitchHz(span(out, 0.01, 0.24)), 220, 5);
  EXPECT_EQ(state(shot), PlaybackState::STOPPED);
  EXPECT_TRUE(shot.isValid());  // not released: it can play again
}

TEST_F(StudioTest, ResamplesAndPitchesToTheMixerRate) {
  EventInstance in = play("event:/loop");  // 22.05 kHz source
  EXPECT_NEAR(pitchHz(render(0.5)), 440, 5);
  in.stop(StopMode::IMMEDIATE);
  EventInstance sw = play("event:/switch");
  sw.setParameterValueByIndex(0, 2.5f);  // the 440 Hz tone at pitch 2
  render(0.2);
  EXPECT_NEAR(pitchHz(render(0.5)), 880, 10);
}

TEST_F(StudioTest, StartRestartsFromTheBeginning) {
  EventInstance shot = play("event:/shot");
  render(0.2);
  shot.start();
  auto out = render(0.3);
  EXPECT_GT(rms(out, 0.15, 0.24), kAudible);  // would have ended at 0.05 without the restart
}

TEST_F(StudioTest, StopImmediatelyAndWithFadeOut) {
  EventInstance in = play("event:/loop");  // fade-out 0.5 s
  render(0.2);
  in.stop(StopMode::ALLOWFADEOUT);
  EXPECT_EQ(state(in), PlaybackState::STOPPING);
  auto out = render(0.7);
  const double early = rms(out, 0.0, 0.1), late = rms(out, 0.35, 0.45);
  EXPECT_GT(early, kAudible);
  EXPECT_LT(late, early * 0.5);
  EXPECT_GT(late, kSilent);
  EXPECT_LT(rms(out, 0.52, 0.7), kSilent);
  EXPECT_EQ(state(in), PlaybackState::STOPPED);

  in.start();
  render(0.1);
  in.stop(StopMode::IMMEDIATE);
  EXPECT_EQ(state(in), PlaybackState::STOPPED);
  render(0.005);  // what the master limiter's look-ahead (2 ms) still holds
  EXPECT_LT(rms(render(0.1)), kSilent);
}

TEST_F(StudioTest, InstanceVolumeAndPause) {
  EventInstance in = play("event:/loop");
  const double full = rms(render(0.3), 0.05, 0.3);
  ASSERT_EQ(in.setVolume(0.5f), Result::OK);
  render(0.05);
  EXPECT_NEAR(rms(render(0.2)), full * 0.5, full * 0.05);
  EXPECT_EQ(in.setVolume(-1), Result::ERR_INVALID_PARAM);
  EXPECT_EQ(in.setVolume(NAN), Result::ERR_INVALID_PARAM);

  in.setPaused(true);
  bool paused = false;
  in.getPaused(&paused);
  EXPECT_TRUE(paused);
  render(0.01);
  EXPECT_LT(rms(render(0.3)), kSilent);
  in.setPaused(false);
  render(0.01);
  EXPECT_GT(rms(render(0.2)), kAudible * 0.5);
}

// Mute and pause of a bus reach every event below it; a paused bus holds its
// events where they are, a muted one lets them run on silently.
TEST_F(StudioTest, MutedOrPausedBusIsSilentAndResumes) {
  struct Case {
    const char* bus;
    bool pause;  // else mute
  } cases[] = {{"Bus:/FX", false}, {"Bus:/FX", true}, {"bus:/", false}, {"Bus:/FX/Sub", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bus) + (c.pause ? " paused" : " muted"));
    EventInstance in = play("event:/sub");
    render(0.1);
    Bus b = bus(c.bus);
    c.pause ? b.setPaused(true) : b.setMute(true);
    render(0.01);  // the gain ramps down within one block
    EXPECT_LT(rms(render(0.3)), kSilent);
    EXPECT_EQ(state(in), PlaybackState::PLAYING);
    c.pause ? b.setPaused(false) : b.setMute(false);
    render(0.01);
    EXPECT_GT(rms(render(0.2)), kAudible);
    in.stop(StopMode::IMMEDIATE);
    in.release();
  }
}

TEST_F(StudioTest, PausedBusHoldsItsOneShotsWhereTheyWere) {
  EventInstance shot = play("event:/shot");
  render(0.1);
  bus("Bus:/FX").setPaused(true);
  render(1.0);
  bus("Bus:/FX").setPaused(false);
  auto out = render(0.3);
  EXPECT_GT(rms(out, 0.0, 0.14), kAudible);  // the remaining 0.15 s
  EXPECT_LT(rms(out, 0.17, 0.3), kSilent);
}

TEST_F(StudioTest, BusVolumeMultipliesDownTheTree) {
  EventInstance in = play("event:/sub");
  const double full = rms(render(0.3), 0.05, 0.3);
  bus("Bus:/FX").setVolume(0.5f);
  bus("Bus:/FX/Sub").setVolume(0.5f);
  render(0.05);
  EXPECT_NEAR(rms(render(0.2)), full * 0.25, full * 0.03);
}

TEST_F(StudioTest, StopAllEventsReachesOnlyItsBusAndBelow) {
  EventInstance music = play("event:/loop");
  EventInstance fx = play("event:/shot");
  EventInstance sub = play("event:/sub");
  bus("Bus:/FX").stopAllEvents(StopMode::IMMEDIATE);
  EXPECT_EQ(state(fx), PlaybackState::STOPPED);
  EXPECT_EQ(state(sub), PlaybackState::STOPPED);
  EXPECT_EQ(state(music), PlaybackState::PLAYING);
  EXPECT_NEAR(pitchHz(render(0.5)), 440, 5);
}

TEST_F(StudioTest, ChannelCountLimitsVoices) {
  for (int i = 0; i < 70; ++i) play("event:/loop");
  EXPECT_EQ(sys->getPlayingVoiceCount(), 64);
}

TEST_F(StudioTest, ReleaseKeepsAPlayingInstanceUntilItEnds) {
  EventInstance shot = play("event:/shot");
  shot.release();
  EXPECT_TRUE(shot.isValid());
  EXPECT_GT(rms(render(0.2)), kAudible);  // a released one-shot plays to its end
  render(0.2);
  sys->update();
  EXPECT_FALSE(shot.isValid());
  EXPECT_EQ(shot.start(), Result::ERR_INVALID_HANDLE);

  EventDescription d;
  sys->getEvent("event:/loop", &d);
  EventInstance idle;
  d.createInstance(&idle);
  idle.release();  // never started: gone at once
  EXPECT_FALSE(idle.isValid());
  EventInstance reused;
  d.createInstance(&reused);  // takes the freed slot; the old handle stays dead
  EXPECT_TRUE(reused.isValid());
  EXPECT_FALSE(idle.isValid());
}

TEST_F(StudioTest, HandlesOutliveTheSystemSafely) {
  EventInstance in = play("event:/loop");
  EventDescription d;
  sys->getEvent("event:/loop", &d);
  Bus fx = bus("Bus:/FX");
  sys->release();
  sys = nullptr;
  EXPECT_FALSE(in.isValid());
  EXPECT_FALSE(d.isValid());
  EXPECT_EQ(in.stop(StopMode::IMMEDIATE), Result::ERR_INVALID_HANDLE);
  EXPECT_EQ(d.createInstance(&in), Result::ERR_INVALID_HANDLE);
  EXPECT_EQ(fx.setMute(true), Result::ERR_INVALID_HANDLE);
  EXPECT_EQ(EventInstance().start(), Result::ERR_INVALID_HANDLE);
}

}  // namespace
}  // namespace audiotest
