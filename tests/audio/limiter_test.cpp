// The master-bus limiter: many loud voices at once never reach full scale,
// the level holds steady under a sustained overload, and a quiet mix passes
// untouched.
#include "engine/audio/Limiter.h"
#include "studio_fixture.h"

namespace audiotest {
namespace {

double peak(const std::vector<float>& x) {
  double p = 0;
  for (float v : x) p = std::max(p, double(std::fabs(v)));
  return p;
}

TEST_F(StudioTest, ManyLoudVoicesAtOnceNeverReachTheCeiling) {
  // 60 loops of a 0.5 sine at volume 4, all starting on the same frame: a sum of 120 times full scale.
  std::vector<EventInstance> voices;
  for (int i = 0; i < 60; ++i) {
    voices.push_back(play("event:/loop"));
    voices.back().setVolume(4);
  }
  auto out = render(1.5);
  EXPECT_LE(peak(out), Limiter::kCeiling + 1e-6);
  // Loud, not silenced: a sine held just under the ceiling.
  EXPECT_GT(rms(out, 0.5, 1.5), 0.55);
  // No pumping: once the gain has come down, every tenth of a second is as loud as the next.
  for (double t = 0.2; t < 1.4; t += 0.1) EXPECT_NEAR(rms(out, t, t + 0.1), rms(out, 0.5, 1.5), 0.02) << t;

  // A quiet sound afterwards comes back to full level once the release is over.
  for (EventInstance& v : voices) v.stop(StopMode::IMMEDIATE);
  play("event:/loop");
  auto after = render(2.0);
  EXPECT_NEAR(rms(after, 1.5, 2.0), 0.5 / std::sqrt(2.0), 0.01);
}

TEST(Limiter, QuietSignalPassesUnchangedAfterTheLookAhead) {
  Limiter lim;
  std::vector<float> in(2 * 2000), out;
  for (size_t i = 0; i < in.size(); ++i) in[i] = 0.8f * float(std::sin(0.01 * double(i)));
  out = in;
  lim.process(out.data(), 2000);
  for (int f = Limiter::kLookAhead; f < 2000; ++f) {
    ASSERT_FLOAT_EQ(out[2 * f], in[2 * (f - Limiter::kLookAhead)]) << f;
    ASSERT_FLOAT_EQ(out[2 * f + 1], in[2 * (f - Limiter::kLookAhead) + 1]) << f;
  }
}

TEST(Limiter, SingleSpikeIsCaughtAndBadSamplesBecomeSilence) {
  Limiter lim;
  std::vector<float> buf(2 * 1000, 0.1f);
  buf[2 * 500] = 50.f;                                   // one spike on the left
  buf[2 * 600 + 1] = std::numeric_limits<float>::quiet_NaN();
  buf[2 * 700] = std::numeric_limits<float>::infinity();
  lim.process(buf.data(), 1000);
  std::vector<float> tail(2 * 300, 0.f);
  lim.process(tail.data(), 300);
  buf.insert(buf.end(), tail.begin(), tail.end());
  for (float v : buf) ASSERT_TRUE(std::isfinite(v));
  EXPECT_LE(peak(buf), Limiter::kCeiling + 1e-6);
  // Both channels share the gain: the right channel dips with the left spike.
  EXPECT_LT(buf[2 * (500 + Limiter::kLookAhead) + 1], 0.01f);
}

}  // namespace
}  // namespace audiotest
