// The background pair: music event 37 and ambience event 38, their "Switch"
// values, one-off switches, fades, and that each value sounds like itself.
#include "sound_engine_fixture.h"

namespace audiotest {
namespace {

using eng::audio::PlaybackState;

// Both accessors give null until PlayMusic has run; after that they give started events and the
// music state reads 1.
TEST_F(SoundEngineTest, PlayMusicStartsBothBackgroundEvents) {
  EXPECT_EQ(SoundEngine::GetMusicEvent(), nullptr);
  engine()->PlayMusic();
  ASSERT_NE(SoundEngine::GetMusicEvent(), nullptr);
  EXPECT_EQ(SoundEngine::GetMusicEvent()->GetIndex(), 37);
  EXPECT_EQ(SoundEngine::GetAmbienceEvent()->GetIndex(), 38);
  EXPECT_EQ(SoundEngine::GetMusicState(), 1);
  EXPECT_EQ(state(SoundEngine::GetMusicEvent()), PlaybackState::PLAYING);
  EXPECT_EQ(state(SoundEngine::GetAmbienceEvent()), PlaybackState::PLAYING);
  EXPECT_GT(rms(listen(30)), kHeard);
  // The stamp holds the update count at which the event was last started. The 30 frames run just
  // before matter: without them a restart would fall on the same update and leave an equal stamp,
  // so the check could not notice it.
  const int stamp = SoundEngine::GetMusicEvent()->GetPlayStamp();
  engine()->PlayMusic();  // already playing: not restarted
  EXPECT_EQ(SoundEngine::GetMusicEvent()->GetPlayStamp(), stamp);
}

// The rows run on one engine without a reset, so each starts from the value the row before left.
// That is how the fallback shows: 0/12 comes right after 6.5 and must write 0 rather than keep the
// old value. The engine's own value and the event's parameter must agree each time. Exact
// comparison works because halves have an exact float form.
TEST_F(SoundEngineTest, MusicSwitchFollowsTheLevelMap) {
  struct Case {
    int kind, level;
    float value;
  } cases[] = {{0, 1, 0.5f},   {0, 4, 3.5f},   {0, 8, 6.5f},  {0, 11, 9.5f}, {1, 21, 9.5f}, {2, 19, 9.5f},
               {3, 26, 9.5f},  {3, 11, 0.5f},  {1, 4, 6.5f},  {0, 12, 0.f},  {0, 0, 0.f},   {-1, 0, 12.5f},
               {-1, 1, 13.5f}, {-1, 7, 13.5f}, {4, 1, 0.f},   {3, 27, 0.f},  {-2, 3, 0.f},  {2, -1, 0.f}};
  engine()->PlayMusic();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.level));
    engine()->SetMusicParam(c.kind, c.level);
    EXPECT_EQ(engine()->GetMusicSwitchValue(), c.value);
    EXPECT_EQ(switchOf(SoundEngine::GetMusicEvent()), c.value);
  }
}

// For kind 3 the rows sit on the edges of the level ranges: 1 to 12 give 5.5, 13 to 24 give 6.5,
// 25 and 26 give 7.5, and 0 and 27 on either side fall back to 0.
TEST_F(SoundEngineTest, AmbienceSwitchFollowsTheArea) {
  struct Case {
    int kind, level;
    float value;
  } cases[] = {{0, 3, 2.5f},  {1, 1, 3.5f},  {2, 9, 4.5f},  {4, 0, 5.5f},  {3, 1, 5.5f},  {3, 12, 5.5f},
               {3, 13, 6.5f}, {3, 24, 6.5f}, {3, 25, 7.5f}, {3, 26, 7.5f}, {3, 0, 0.f},   {3, 27, 0.f},
               {-1, 0, 0.5f}, {-1, 1, 1.5f}, {-1, 2, 8.5f}, {-1, 3, 9.5f}, {5, 1, 0.f},   {-7, 0, 0.f}};
  engine()->SetAmbParam(0, 1);  // no ambience event yet: nothing happens
  engine()->PlayMusic();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.level));
    engine()->SetAmbParam(c.kind, c.level);
    EXPECT_EQ(switchOf(SoundEngine::GetAmbienceEvent()), c.value);
  }
}

TEST_F(SoundEngineTest, OneOffSwitches) {
  // "after" is the engine's remembered value, which can differ from what the event plays: type 1
  // plays 4.5 but keeps 3.5, while types 2 and 3 leave -1. Order matters too, since the second row
  // also proves that the ambience volume of 0.5 from the first does not stick.
  struct Case {
    int type;
    float music, ambienceVolume, after;
  } cases[] = {{1, 4.5f, 0.5f, 3.5f}, {2, 5.2f, 1.f, -1.f}, {3, 5.8f, 1.f, -1.f}, {0, 3.5f, 1.f, 3.5f}};
  engine()->SwitchMusic(1);  // no music event yet: nothing happens
  engine()->PlayMusic();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    engine()->SetMusicParam(0, 4);  // track 2: 3.5
    engine()->SwitchMusic(c.type);
    EXPECT_NEAR(switchOf(SoundEngine::GetMusicEvent()), c.music, 1e-5);
    EXPECT_EQ(volumeOf(SoundEngine::GetAmbienceEvent()), c.ambienceVolume);
    EXPECT_EQ(engine()->GetMusicSwitchValue(), c.after);
  }
}

// After SwitchMusic(2) the next SetMusicParam does more than change the parameter: it starts a new
// instance while the previous one is still fading.
TEST_F(SoundEngineTest, GameOverThenANewLevelRestartsTheMusic) {
  engine()->PlayMusic();
  engine()->SetMusicParam(0, 1);
  frames(10);
  // Keep a handle to the current instance, because after the restart the event hands out the new
  // one and the old could not be queried.
  const eng::audio::EventInstance before = SoundEngine::GetMusicEvent()->GetInstance();
  engine()->SwitchMusic(2);
  EXPECT_NEAR(switchOf(SoundEngine::GetMusicEvent()), 2.2f, 1e-5);
  frames(10);
  engine()->SetMusicParam(1, 5);  // track 2
  SoundEvent* music = SoundEngine::GetMusicEvent();
  eng::audio::PlaybackState old = PlaybackState::STOPPED;
  before.getPlaybackState(&old);
  EXPECT_EQ(old, PlaybackState::STOPPING);  // the old instance fades out
  EXPECT_EQ(state(music), PlaybackState::PLAYING);
  EXPECT_EQ(switchOf(music), 3.5f);
  // A stamp equal to the current update count proves the start happened in the SetMusicParam call,
  // not 20 frames earlier.
  EXPECT_EQ(music->GetPlayStamp(), engine()->GetUpdateCount());
  EXPECT_EQ(engine()->GetMusicSwitchValue(), 3.5f);
}

TEST_F(SoundEngineTest, FadeOutStopsAndReleasesBothAfterItsTime) {
  engine()->PlayMusic();
  frames(10);
  const double full = rms(listen(30));
  engine()->FadeOut(2);
  EXPECT_EQ(SoundEngine::GetMusicState(), 2);
  frames(60);
  // The fade is linear: 60 of its 120 frames leave 1 - 60/120 = 0.5. The next 30 frames run from
  // there down to 0.25, hence less than half the full level.
  EXPECT_NEAR(volumeOf(SoundEngine::GetMusicEvent()), 0.5f, 0.02f);
  EXPECT_LT(rms(listen(30)), full * 0.5);
  frames(29);
  ASSERT_NE(SoundEngine::GetMusicEvent(), nullptr);  // 1/60 s short of 2 s
  frames(2);
  EXPECT_EQ(SoundEngine::GetMusicEvent(), nullptr);
  EXPECT_EQ(SoundEngine::GetAmbienceEvent(), nullptr);
  EXPECT_EQ(SoundEngine::GetMusicState(), 0);
  frames(1);
  EXPECT_LT(rms(listen(10)), kQuiet);
  // Silence alone could also come from voices still running at volume 0, so the count is checked
  // as well.
  EXPECT_EQ(engine()->GetSystem()->getPlayingVoiceCount(), 0);
}

TEST_F(SoundEngineTest, PlayMusicDuringAFadeStartsAfresh) {
  engine()->PlayMusic();
  engine()->FadeOut(2);
  frames(60);
  const eng::audio::EventInstance old = SoundEngine::GetMusicEvent()->GetInstance();
  engine()->PlayMusic();
  EXPECT_EQ(SoundEngine::GetMusicState(), 1);
  EXPECT_TRUE(SoundEngine::GetMusicEvent()->GetInstance().isValid());
  EXPECT_FALSE(old.isValid());  // stopped at once and released
  EXPECT_EQ(volumeOf(SoundEngine::GetMusicEvent()), 1.f);
  EXPECT_EQ(volumeOf(SoundEngine::GetAmbienceEvent()), 1.f);
  // The abandoned fade had 60 frames left, so 200 frames would carry it past its end, where it
  // would drop the events and set the state to 0.
  frames(200);
  EXPECT_EQ(SoundEngine::GetMusicState(), 1);  // the old fade no longer runs
  EXPECT_GT(rms(listen(10)), kHeard);
}

TEST_F(SoundEngineTest, StopMusicKeepsOrDestroysTheEvents) {
  engine()->StopMusic(true, true);  // nothing to stop
  engine()->PlayMusic();
  frames(10);
  engine()->StopMusic(false, false);  // the ending's "stopMusic": a fade-out
  // The state falls to 0 at once, although the sound is still fading and the events still exist.
  EXPECT_EQ(SoundEngine::GetMusicState(), 0);
  ASSERT_NE(SoundEngine::GetMusicEvent(), nullptr);
  EXPECT_GT(rms(listen(10)), kHeard);
  // With the 10 frames just heard this makes 100, past the 90 frames that 1.5 s takes.
  frames(90);  // the events' 1.5 s fade-out
  EXPECT_LT(rms(listen(10)), kQuiet);
  engine()->PlayMusic();               // the same events play again
  EXPECT_EQ(SoundEngine::GetMusicState(), 1);
  EXPECT_GT(rms(listen(10)), kHeard);
  engine()->StopMusic(true, true);
  EXPECT_EQ(SoundEngine::GetMusicEvent(), nullptr);
  frames(1);
  EXPECT_LT(rms(listen(10)), kQuiet);  // stopped at once
}

// Every situation the game switches the music to sounds different from the others.
TEST_F(SoundEngineTest, MusicSwitchValuesSoundDifferent) {
  const float values[] = {0.5f, 1.5f, 2.2f, 2.8f, 3.5f, 6.5f, 9.5f, 12.5f, 13.5f};
  engine()->MuteMusic(false);
  engine()->PlayMusic();
  // With the ambience silent the spectra hold the music alone; a shared background would make all
  // values look more alike.
  SoundEngine::GetAmbienceEvent()->Mute(true);
  std::vector<std::vector<double>> spectra;
  for (float v : values) {
    SoundEngine::GetMusicEvent()->SetParam("Switch", v);
    frames(70);  // past the crossfade
    const auto out = listen(120);
    EXPECT_GT(rms(out), kHeard) << v;
    spectra.push_back(spectrum(out));
  }
  // Compares each pair once; b starts after a, so no value is measured against itself.
  for (size_t a = 0; a < spectra.size(); ++a)
    for (size_t b = a + 1; b < spectra.size(); ++b)
      EXPECT_LT(similarity(spectra[a], spectra[b]), 0.95) << values[a] << " vs " << values[b];
  // The same value heard again, at another point of its (minute-long) piece, is nearer to itself
  // than to any other value.
  SoundEngine::GetMusicEvent()->SetParam("Switch", values[0]);
  // The switch has just gone from 13.5 back to 0.5, so the crossfade must pass first or the last
  // piece would colour the spectrum.
  frames(100);
  const double self = similarity(spectrum(listen(120)), spectra[0]);
  for (size_t b = 1; b < spectra.size(); ++b) EXPECT_GT(self, similarity(spectra[0], spectra[b])) << values[b];
}

}  // namespace
}  // namespace audiotest
