// The capture device: every System::update appends one 1/60 s frame (800
// stereo frames) of the mix to a WAV file; a suspended mixer appends nothing.
#include "studio_fixture.h"
#include "engine/audio/Wav.h"

namespace audiotest {
namespace {

TEST(CaptureDevice, RecordsExactlyWhatTheUpdatesRendered) {
  TempDir dir("capture");
  writeFile(dir.path() / "sound/t220.wav", sineWav(220, 0.25));
  writeFile(dir.path() / "sound/t440.wav", sineWav(440, 1.0));
  writeFile(dir.path() / "sound/t880.wav", sineWav(880, 1.0));
  writeFile(dir.path() / "bank.bank", kTestBank);
  eng::FileUtils::setAssetRoot(dir.path().string());
  const std::string wav = (dir.path() / "out.wav").string();

  AudioDevice::openCapture(wav);
  System* sys = nullptr;
  ASSERT_EQ(System::create(&sys), Result::OK);
  ASSERT_EQ(sys->initialize(32, INIT_NORMAL, nullptr), Result::OK);
  EXPECT_STREQ(sys->getDeviceName(), "capture");
  ASSERT_EQ(sys->loadBankFile("bank.bank", LOAD_BANK_NORMAL, nullptr), Result::OK);
  EventDescription d;
  sys->getEvent("event:/shot", &d);
  EventInstance shot;
  d.createInstance(&shot);

  for (int i = 0; i < 6; ++i) sys->update();  // 0.1 s of silence
  shot.start();
  for (int i = 0; i < 24; ++i) sys->update();  // 0.4 s: 0.25 s of tone, then silence
  LowLevelSystem low;
  sys->getLowLevelSystem(&low);
  low.mixerSuspend();
  for (int i = 0; i < 10; ++i) sys->update();  // nothing recorded
  low.mixerResume();
  sys->update();
  sys->release();
  AudioDevice::useSystemDevice();

  const std::string bytes = readFile(wav);
  auto s = eng::audio::decodeWav(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->rate, 48000);
  ASSERT_EQ(s->frames(), 31u * kFramesPerUpdate);
  EXPECT_LT(rms(s->data, 0.0, 0.1), kSilent);
  EXPECT_GT(rms(s->data, 0.11, 0.34), kAudible);
  EXPECT_NEAR(pitchHz(span(s->data, 0.11, 0.34)), 220, 5);
  EXPECT_LT(rms(s->data, 0.36, 0.5), kSilent);
}

}  // namespace
}  // namespace audiotest
