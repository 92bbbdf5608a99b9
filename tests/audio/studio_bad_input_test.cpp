// Missing and broken banks, sounds, events and buses: one log line each, a
// result code, and nothing else breaks.
#include "studio_fixture.h"

namespace audiotest {
namespace {

// Three lookups fail but only two errors are expected: the second try for event:/nope returns the
// same code without logging again, and the bus adds its own line. The count is exact, so logging
// each failed call would break the test.
TEST_F(StudioTest, UnknownEventAndBusPathsAreReportedOnce) {
  LogCapture log;
  EventDescription d;
  EXPECT_EQ(sys->getEvent("event:/nope", &d), Result::ERR_EVENT_NOTFOUND);
  EXPECT_EQ(sys->getEvent("event:/nope", &d), Result::ERR_EVENT_NOTFOUND);
  EXPECT_FALSE(d.isValid());
  Bus b;
  EXPECT_EQ(sys->getBus("Bus:/Nope", &b), Result::ERR_BUS_NOTFOUND);
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_TRUE(log.any("event:/nope"));
  EXPECT_TRUE(log.any("Bus:/Nope"));
  EXPECT_EQ(sys->getEvent("EVENT:/Shot", &d), Result::OK);  // paths ignore letter case
}

TEST_F(StudioTest, MissingOrRepeatedBank) {
  LogCapture log;
  EXPECT_EQ(sys->loadBankFile("sound/bank/Gone.bank", LOAD_BANK_NORMAL, nullptr), Result::ERR_FILE_NOTFOUND);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_TRUE(log.any("sound/bank/Gone.bank"));
  EXPECT_EQ(sys->loadBankFile("sound/bank/Test.bank", LOAD_BANK_NORMAL, nullptr), Result::ERR_BANK_ALREADY_LOADED);
}

// Loading is all or nothing. The bank opens with a complete event:/good, and the non-numeric
// volume comes two lines after that block ends, yet the good event must not be registered either.
TEST_F(StudioTest, MalformedBankLoadsNothingAndNamesItsLine) {
  writeFile(dir_.path() / "sound/bank/Bad.bank",
            "velmora-bank 1\nevent \"event:/good\"\n  sound \"sound/t220.wav\"\nend\nevent \"event:/x\"\n  volume loud\nend\n");
  LogCapture log;
  EXPECT_EQ(sys->loadBankFile("sound/bank/Bad.bank", LOAD_BANK_NORMAL, nullptr), Result::ERR_FILE_BAD);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_TRUE(log.any("sound/bank/Bad.bank, line 6"));
  EventDescription d;
  EXPECT_EQ(sys->getEvent("event:/good", &d), Result::ERR_EVENT_NOTFOUND);
  EXPECT_EQ(sys->getEvent("event:/shot", &d), Result::OK);  // earlier banks are untouched
}

// Of the four events only event:/fine is added, hence a count of 1. Each of the four logs one
// error, because event:/fine still loads although its bus is unknown.
TEST_F(StudioTest, BadSoundFileLeavesOnlyItsEventUnbound) {
  // The explicit length of 20 keeps the zero bytes; without it the string would end after \x10.
  // The RIFF/WAVE mark is intact, but no format chunk follows.
  writeFile(dir_.path() / "sound/corrupt.wav", std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20));
  writeFile(dir_.path() / "sound/bank/Mixed.bank",
            "velmora-bank 1\n"
            "event \"event:/corrupt\"\n  sound \"sound/corrupt.wav\"\nend\n"
            "event \"event:/missing\"\n  sound \"sound/none.wav\"\nend\n"
            "event \"event:/fine\"\n  bus \"Bus:/Elsewhere\"\n  sound \"sound/t220.wav\"\nend\n"
            "event \"event:/shot\"\n  sound \"sound/t880.wav\"\nend\n");
  LogCapture log;
  Bank mixed;
  ASSERT_EQ(sys->loadBankFile("sound/bank/Mixed.bank", LOAD_BANK_NORMAL, &mixed), Result::OK);
  int count = 0;
  mixed.getEventCount(&count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(log.errors.size(), 4u);
  EXPECT_TRUE(log.any("event:/corrupt") && log.any("sound/corrupt.wav"));
  EXPECT_TRUE(log.any("event:/missing") && log.any("sound/none.wav"));
  EXPECT_TRUE(log.any("unknown bus Bus:/Elsewhere"));
  EXPECT_TRUE(log.any("event:/shot is already loaded"));

  EventDescription d;
  EXPECT_EQ(sys->getEvent("event:/corrupt", &d), Result::ERR_EVENT_NOTFOUND);
  EventInstance fine = play("event:/fine");  // on the master bus
  EXPECT_GT(rms(render(0.2)), kAudible);
  // The rejected duplicate names the 880 Hz tone, so the pitch shows which definition won. The
  // last 0.05 s of event:/fine may still sound here, but it is 220 Hz too and does not disturb the
  // measurement.
  EventInstance shot = play("event:/shot");  // the first bank's 220 Hz
  EXPECT_NEAR(pitchHz(render(0.2)), 220, 5);
}

TEST(StudioSystem, CallsBeforeInitialiseAndBadArguments) {
  System* sys = nullptr;
  EXPECT_EQ(System::create(&sys, 0x20000), Result::ERR_HEADER_MISMATCH);
  EXPECT_EQ(sys, nullptr);
  ASSERT_EQ(System::create(&sys), Result::OK);
  EventDescription d;
  EXPECT_EQ(sys->getEvent("event:/shot", &d), Result::ERR_NOT_INITIALIZED);
  EXPECT_EQ(sys->loadBankFile("x.bank", 0, nullptr), Result::ERR_NOT_INITIALIZED);
  EXPECT_EQ(sys->update(), Result::ERR_NOT_INITIALIZED);
  // Zero channels are refused without using up the initialisation: the valid call below must still
  // succeed, and only a further one gets ERR_INITIALIZED.
  EXPECT_EQ(sys->initialize(0, 0, nullptr), Result::ERR_INVALID_PARAM);
  AudioDevice::useNullDevice();
  // The address of d serves merely as a recognisable user pointer for getUserData to hand back.
  EXPECT_EQ(sys->initialize(8, 0, &d), Result::OK);
  EXPECT_EQ(sys->initialize(8, 0, nullptr), Result::ERR_INITIALIZED);
  EXPECT_EQ(sys->getUserData(), &d);
  EXPECT_STREQ(sys->getDeviceName(), "null");
  sys->release();
  AudioDevice::useSystemDevice();
}

// A capture path that cannot be opened is no start-up failure: initialize still returns OK, the
// log names the path, and update can be called as usual.
TEST(StudioSystem, UnwritableCaptureFallsBackToTheNullDevice) {
  LogCapture log;
  AudioDevice::openCapture("/nonexistent-dir/x.wav");
  System* sys = nullptr;
  System::create(&sys);
  EXPECT_EQ(sys->initialize(8, 0, nullptr), Result::OK);
  EXPECT_STREQ(sys->getDeviceName(), "null");
  EXPECT_TRUE(log.any("/nonexistent-dir/x.wav"));
  sys->update();
  sys->release();
  AudioDevice::useSystemDevice();
}

}  // namespace
}  // namespace audiotest
