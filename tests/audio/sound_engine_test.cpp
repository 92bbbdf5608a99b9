// SoundEngine: start-up, buses (mute, pause, stop), background and the
// pause menu, the surface table, and running without its banks.
#include <filesystem>

#include "sound_engine_fixture.h"

namespace audiotest {
namespace {

using eng::audio::PlaybackState;

constexpr int kFireBurn = 48;  // a loop on FX

TEST_F(SoundEngineTest, UpdatesOncePerFrameOnTheGlobalScheduler) {
  frames(30);
  EXPECT_EQ(engine()->GetUpdateCount(), 30);
  EXPECT_EQ(heardSamples(), 30u * eng::audio::kFramesPerUpdate * 2);
  EXPECT_EQ(engine()->GetSystem()->getUserData(), engine());
}

TEST_F(SoundEngineTest, MuteMusicAndMuteEffect) {
  SoundEvent fire(1);
  fire.Init(kFireBurn, true);
  fire.Play();
  engine()->MuteMusic(false);  // state 0: starts the music as well
  EXPECT_EQ(SoundEngine::GetMusicState(), 1);
  frames(10);
  engine()->MuteEffect(true);
  engine()->MuteMusic(true);
  frames(1);
  EXPECT_LT(rms(listen(20)), kQuiet);
  EXPECT_EQ(state(&fire), PlaybackState::PLAYING);
  engine()->MuteMusic(false);
  frames(1);
  EXPECT_GT(rms(listen(20)), kHeard);
  engine()->MuteMusic(true);
  engine()->MuteEffect(false);
  frames(1);
  EXPECT_GT(rms(listen(20)), kHeard);
}

TEST_F(SoundEngineTest, StopEffectSparesTheBackground) {
  SoundEvent fire(1);
  fire.Init(kFireBurn, true);
  fire.Play();
  engine()->PlayMusic();
  frames(5);
  engine()->StopEffect();
  EXPECT_EQ(state(&fire), PlaybackState::STOPPED);
  EXPECT_EQ(state(SoundEngine::GetAmbienceEvent()), PlaybackState::PLAYING);
  EXPECT_EQ(state(SoundEngine::GetMusicEvent()), PlaybackState::PLAYING);
}

// The pause menu opens, the app goes to the background and comes back while
// the menu is still open, then the menu closes: the calls the global state
// makes (music and effects paused or resumed together).
TEST_F(SoundEngineTest, PauseMenuAndBackground) {
  SoundEvent fire(1);
  fire.Init(kFireBurn, true);
  fire.Play();
  engine()->PlayMusic();
  frames(5);
  auto menu = [&](bool r) { engine()->ResumeMusic(r, false), engine()->ResumeEffect(r); };
  auto app = [&](bool r) { engine()->ResumeMusic(r, true), engine()->ResumeEffect(r); };

  menu(false);
  EXPECT_LT(rms(listen(10), 0.02, 0.16), kQuiet);
  app(false);
  EXPECT_TRUE(engine()->IsMixerSuspended());
  const size_t before = heardSamples();
  frames(10);
  EXPECT_EQ(heardSamples(), before);  // a suspended mixer renders nothing
  app(false);                         // back to the foreground, the menu still open
  frames(10);
  EXPECT_EQ(heardSamples(), before);
  menu(true);
  EXPECT_FALSE(engine()->IsMixerSuspended());
  EXPECT_GT(rms(listen(10)), kHeard);
  EXPECT_EQ(state(&fire), PlaybackState::PLAYING);

  // Resuming what runs and pausing what is paused change nothing.
  menu(true);
  app(true);
  EXPECT_GT(rms(listen(10)), kHeard);
}

TEST_F(SoundEngineTest, SurfaceTable) {
  const float expect[] = {0.01f, 0.01f, 0.21f, 0.11f, 0.11f, 0.11f, 0.11f, 0.11f, 0.21f,
                          0.21f, 0.21f, 0.1f,  0.21f, 0.21f, 0.21f, 0.21f, 0.21f};
  for (int k = 0; k <= 16; ++k) EXPECT_EQ(SoundEngine::GetObjectTextureValue(k), expect[k]) << k;
  for (int k : {17, -1, 1000}) EXPECT_EQ(SoundEngine::GetObjectTextureValue(k), 0.1f) << k;
}

TEST_F(SoundEngineTest, MissingBanksLeaveTheirEventsUnboundAndSilent) {
  SoundEngine::DestroyInstance();
  eng::Director::reset();
  TempDir root("partial");
  std::filesystem::create_directories(root.path() / "sound/bank");
  for (const char* f : {"Master Bank.bank", "SystemUI.bank"})
    std::filesystem::copy(std::string(VELMORA_ASSETS) + "/sound/bank/" + f, root.path() / "sound/bank" / f);
  std::filesystem::create_directory_symlink(std::string(VELMORA_ASSETS) + "/sound/fx", root.path() / "sound/fx");
  writeFile(root.path() / "sound/bank/Music.bank", "velmora-bank 1\nevent broken\n");
  LogCapture log;
  start(root.path().string());
  EXPECT_EQ(log.errors.size(), 8u);  // seven missing banks and one malformed
  EXPECT_TRUE(log.any("Music.bank, line 2"));
  EXPECT_TRUE(log.any("sound/bank/Object.bank"));

  SoundEvent door(1), click(1);
  EXPECT_FALSE(door.Init(94, true));  // Object.bank is missing
  EXPECT_TRUE(log.any("event:/Object/Shimen"));
  door.Play();
  door.SetParam("texture", 0.5f);
  door.Stop(false);
  EXPECT_TRUE(click.Init(122, true));  // SystemUI.bank is there
  engine()->PlayMusic();               // the background events are unbound: silence
  engine()->SetMusicParam(0, 1);
  engine()->SwitchMusic(2);
  engine()->FadeOut(1);
  EXPECT_LT(rms(listen(30)), kQuiet);
  click.Play();
  EXPECT_GT(rms(listen(5)), kHeard);
}

// The master bank declares the buses: when it is broken, its one line says
// so, and the events of the other banks that name those buses add nothing.
TEST_F(SoundEngineTest, ABrokenMasterBankGivesOneLineNamingItsFile) {
  SoundEngine::DestroyInstance();
  eng::Director::reset();
  TempDir root("master");
  std::filesystem::create_directories(root.path() / "sound");
  std::filesystem::copy(std::string(VELMORA_ASSETS) + "/sound/bank", root.path() / "sound/bank");
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VELMORA_ASSETS) + "/sound"))
    if (entry.path().filename() != "bank")
      std::filesystem::create_directory_symlink(entry.path(), root.path() / "sound" / entry.path().filename());
  const auto master = root.path() / "sound/bank/Master Bank.bank";
  writeFile(master, "not a bank\n");
  LogCapture log;
  start(root.path().string());
  ASSERT_EQ(log.errors.size(), 1u) << log.errors[1];
  EXPECT_TRUE(log.any(master.string() + ", line 1")) << log.errors[0];
  SoundEvent click(1);
  EXPECT_TRUE(click.Init(122, true));  // its events still play, on the master bus
  click.Play();
  EXPECT_GT(rms(listen(5)), kHeard);
}

TEST_F(SoundEngineTest, NoBanksAtAllAndRepeatedInitAndUnInit) {
  SoundEngine::DestroyInstance();
  eng::Director::reset();
  TempDir empty("empty");
  LogCapture log;
  start(empty.path().string());
  EXPECT_EQ(log.errors.size(), 10u);
  ASSERT_TRUE(engine()->Init(1 / 60.f));  // again: starts over
  engine()->MuteMusic(true);
  engine()->ResumeMusic(false, false);
  engine()->ResumeEffect(false);
  engine()->StopEffect();
  frames(3);
  EXPECT_EQ(engine()->GetUpdateCount(), 3);
  engine()->UnInit();
  frames(3);  // no longer scheduled
  EXPECT_EQ(engine()->GetUpdateCount(), 3);
  SoundEvent e(1);
  EXPECT_FALSE(e.Init(40, true));
  engine()->PlayMusic();
  engine()->UnInit();
}

}  // namespace
}  // namespace audiotest
