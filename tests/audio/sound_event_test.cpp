// SoundEvent over the real banks: binding, playing, restarting, stopping,
// the music switch, and destruction.
#include "sound_engine_fixture.h"

namespace audiotest {
namespace {

constexpr int kTime = 40;     // "event:/SystemUI/time", a 1.4 s bell on FX
constexpr int kHitSword = 9;  // "event:/PublicActions/hit_Sword", "texture"

TEST_F(SoundEngineTest, EveryTableEventBindsAndNothingElseDoes) {
  LogCapture log;
  for (int i = 1; i <= 124; ++i) {
    SoundEvent e(1);
    EXPECT_TRUE(e.Init(i, true)) << i << " " << s_SoundEventName[i];
    EXPECT_TRUE(e.IsValid());
    EXPECT_STREQ(e.GetEventName(), s_SoundEventName[i]);
  }
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  for (int i : {0, 125, 139, -1, 140, 100000}) {
    SoundEvent e(1);
    EXPECT_FALSE(e.Init(i, false)) << i;
    EXPECT_FALSE(e.IsValid());
    e.Play();  // absorbed
    e.SetParam("texture", 0.1f);
    e.Stop(true);
    EXPECT_EQ(e.GetParam("Switch"), -1);
  }
  SoundEvent unbound(1);
  EXPECT_FALSE(unbound.Init(0, false));
  EXPECT_EQ(unbound.GetIndex(), 0);
  EXPECT_STREQ(unbound.GetEventName(), "");
}

TEST_F(SoundEngineTest, PlayedEventIsAudibleInItsTimeSpan) {
  SoundEvent bell(1);
  ASSERT_TRUE(bell.Init(kTime, true));
  EXPECT_LT(rms(listen(12)), kQuiet);
  bell.Play();
  const auto out = listen(120);  // 2 s
  EXPECT_GT(rms(out, 0.0, 0.5), kHeard);
  EXPECT_GT(rms(out, 0.5, 1.3), kHeard * 0.1);  // the bell rings down
  EXPECT_LT(rms(out, 1.45, 2.0), kQuiet);       // and is over after 1.4 s
  EXPECT_EQ(state(&bell), eng::audio::PlaybackState::STOPPED);
}

TEST_F(SoundEngineTest, PlayAtPlacesTheSoundByItsScreenX) {
  const float width = eng::Director::instance().getVisibleSize().width;
  struct Case {
    float x;  // -1: Play() without a place
    int louder;  // 0 left, 1 right, -1 both the same
  };
  SoundEvent bell(1);
  ASSERT_TRUE(bell.Init(kTime, true));
  for (const Case& c : {Case{0, 0}, Case{width, 1}, Case{width / 2, -1}, Case{width * 0.9f, 1}, Case{-1, -1}}) {
    c.x < 0 ? bell.Play() : bell.PlayAt(c.x);
    frames(1);  // the limiter's look-ahead still holds the end of the last case
    const auto out = listen(20);
    const double left = channelRms(out, 0), right = channelRms(out, 1);
    ASSERT_GT(left + right, kHeard) << c.x;
    if (c.louder < 0) EXPECT_NEAR(left, right, 1e-6) << c.x;
    else EXPECT_GT(c.louder ? right / left : left / right, 2.5) << c.x;  // 8 dB apart or more
  }
  EXPECT_FLOAT_EQ(SoundEvent::PanForScreenX(width), 0.8f);
  EXPECT_FLOAT_EQ(SoundEvent::PanForScreenX(-5000), -0.8f);
  EXPECT_FLOAT_EQ(SoundEvent::PanForScreenX(std::nanf("")), 0);
}

TEST_F(SoundEngineTest, PlayRestartsFromTheBeginning) {
  SoundEvent bell(1);
  bell.Init(kTime, true);
  bell.Play();
  frames(60);
  const int stamp = bell.GetPlayStamp();
  bell.Play();
  EXPECT_GT(bell.GetPlayStamp(), stamp);
  const auto out = listen(60);
  EXPECT_GT(rms(out, 0.5, 0.9), kHeard * 0.1);  // the first start would have ended at 0.4 s
}

TEST_F(SoundEngineTest, MusicSwitchOffPlaysNothing) {
  SoundEngine::SetMusicSwitch(false);
  SoundEvent bell(1), click(1);
  bell.Init(kTime, true);
  click.Init(122, true);  // a UI sound is silenced as well
  bell.Play();
  click.Play();
  engine()->PlayMusic();
  EXPECT_EQ(bell.GetPlayStamp(), 0);
  EXPECT_EQ(SoundEngine::GetMusicState(), 0);
  EXPECT_LT(rms(listen(30)), kQuiet);

  SoundEngine::SetMusicSwitch(true);
  bell.Play();
  EXPECT_GT(rms(listen(30)), kHeard);
}

TEST_F(SoundEngineTest, StopResumeAndVolume) {
  SoundEvent bell(1);
  bell.Init(kTime, true);
  bell.Stop(true);  // not started: nothing happens
  bell.Resume(false);
  bell.Play();
  frames(3);
  bell.Resume(false);
  frames(1);  // the master limiter's look-ahead (2 ms) still holds sound
  EXPECT_LT(rms(listen(20)), kQuiet);
  bell.Resume(true);
  EXPECT_GT(rms(listen(10)), kHeard);
  bell.Mute(true);
  frames(1);
  EXPECT_LT(rms(listen(10)), kQuiet);
  bell.Mute(false);
  bell.Stop(false);  // with fade-out
  EXPECT_EQ(bell.GetPlayStamp(), 0);
  frames(6);
  EXPECT_LT(rms(listen(10)), kQuiet);
}

TEST_F(SoundEngineTest, DestructionStopsOrLetsThePlayFinish) {
  {
    SoundEvent stops(1);
    stops.Init(kTime, true);
    stops.Play();
    frames(3);
  }
  frames(6);  // a 0.05 s fade
  EXPECT_LT(rms(listen(20)), kQuiet);
  {
    SoundEvent lingers(1);
    lingers.Init(kTime, false);  // a temporary sound: plays to its end
    lingers.Play();
    frames(3);
  }
  EXPECT_GT(rms(listen(20)), kHeard);
  frames(90);
  EXPECT_EQ(engine()->GetSystem()->getPlayingVoiceCount(), 0);
}

TEST_F(SoundEngineTest, PlayBeforeTheFirstUpdateCanBeStopped) {
  SoundEngine::DestroyInstance();
  eng::Director::reset();
  start(VELMORA_ASSETS);
  SoundEvent bell(1);
  bell.Init(kTime, true);
  bell.Play();
  EXPECT_NE(bell.GetPlayStamp(), 0);
  bell.Stop(true);
  EXPECT_LT(rms(listen(10)), kQuiet);
}

TEST_F(SoundEngineTest, TextureSelectsTheSurfaceSound) {
  SoundEvent hit(1);
  ASSERT_TRUE(hit.Init(kHitSword, true));
  ASSERT_EQ(hit.GetParam("texture"), 0);
  std::vector<std::vector<double>> spectra;
  for (int kind : {0, 11, 3, 2}) {  // flesh, default, hard, energy
    hit.SetParam("texture", SoundEngine::GetObjectTextureValue(kind));
    hit.Play();
    const auto out = listen(20);
    EXPECT_GT(rms(out), kHeard) << kind;
    spectra.push_back(spectrum(out));
  }
  for (size_t a = 0; a < spectra.size(); ++a)
    for (size_t b = a + 1; b < spectra.size(); ++b) EXPECT_LT(similarity(spectra[a], spectra[b]), 0.9) << a << b;
  hit.SetParam("texture", SoundEngine::GetObjectTextureValue(0));
  hit.Play();
  EXPECT_GT(similarity(spectrum(listen(20)), spectra[0]), 0.99);  // the measure itself is stable
}

}  // namespace
}  // namespace audiotest
