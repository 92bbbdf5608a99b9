// The SDL2 device (ctest runs it on SDL's dummy driver): it opens, its thread
// mixes while the game thread calls in, and it closes without waiting forever.
#include "studio_fixture.h"

namespace audiotest {
namespace {

TEST(SystemDevice, OpensMixesOnItsThreadAndCloses) {
  TempDir dir("sdl");
  writeFile(dir.path() / "t.wav", sineWav(440, 1.0));
  writeFile(dir.path() / "b.bank", "velmora-bank 1\nevent e\n  sound t.wav loop\nend\n");
  eng::FileUtils::setAssetRoot(dir.path().string());
  AudioDevice::useSystemDevice();
  System* sys = nullptr;
  ASSERT_EQ(System::create(&sys), Result::OK);
  ASSERT_EQ(sys->initialize(16, INIT_NORMAL, nullptr), Result::OK);
  const std::string device = sys->getDeviceName();
  EXPECT_TRUE(device == "system" || device == "null") << device;  // null when no audio driver exists
  ASSERT_EQ(sys->loadBankFile("b.bank", LOAD_BANK_NORMAL, nullptr), Result::OK);
  EventDescription d;
  sys->getEvent("e", &d);
  for (int i = 0; i < 200; ++i) {  // many calls racing the device thread
    EventInstance in;
    d.createInstance(&in);
    in.start();
    in.setVolume(0.1f);
    sys->update();
    in.stop(StopMode::IMMEDIATE);
    in.release();
  }
  LowLevelSystem low;
  sys->getLowLevelSystem(&low);
  EXPECT_EQ(low.mixerSuspend(), Result::OK);
  EXPECT_EQ(low.mixerResume(), Result::OK);
  EXPECT_EQ(sys->release(), Result::OK);
  EXPECT_EQ(low.mixerSuspend(), Result::ERR_INVALID_HANDLE);
}

}  // namespace
}  // namespace audiotest
