// Particle systems: the start-alpha gradient, stop and reset, duration,
// position types, determinism, and particle files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/Director.h"
#include "engine/particles/AttributeReader.h"
#include "engine/particles/ParticleReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

// Runs particle systems inside a real Director and scene, in fixed frames of 1/60 s with seeded
// random numbers, so tests can treat a frame count as time. A typical test adjusts the steady()
// configuration, passes it to add(), calls step() and reads copies of the particles back from the
// system. SetUp and TearDown reset the shared Director around each test, so no scene carries over.
// The parser tests at the end need no Director and work directly on text held in the test.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::reset();
    FileUtils::setAssetRoot(std::string(VELMORA_SOURCE) + "/tests/studio/data");
    Random::seed(7);
    scene = Scene::create();
    Director::instance().runWithScene(scene.get());
    // Spends the scene's first frame here, so a test's own step(n) counts only frames after it.
    step();
  }
  void TearDown() override {
    // The fixture lets go of its reference first, so it does not keep the scene alive across the
    // Director's reset.
    scene = nullptr;
    Director::reset();
  }
  static void step(int n = 1) {
    for (int i = 0; i < n; ++i) Director::instance().mainLoop(1.f / 60);
  }
  ParticleSystem* add(const ParticleConfig& c) {
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    scene->addChild(ps);
    return ps;
  }
  // At 30 particles a second living 1 s, about 30 are alive at once. That is half the limit of 60,
  // so the limit does not hold back emission, and one particle is due every second frame.
  static ParticleConfig steady() {
    ParticleConfig c;
    c.totalParticles = 60;
    c.life = 1;
    c.emissionRate = 30;
    c.speed = 60;
    return c;
  }
  RefPtr<Scene> scene;
};

TEST_F(ParticleTest, StartAlphaGradientRisesFromZeroAndFallsWhateverTheStartAndEndAlpha) {
  ParticleConfig c = steady();
  c.startColor = {1, 1, 1, 0};
  c.endColor = {1, 1, 1, 0};
  ParticleSystem* ps = add(c);
  step(2);
  ASSERT_GT(ps->getParticleCount(), 0u);
  EXPECT_EQ(ps->alphaOf(ps->getParticle(0)), 0.f);  // plain interpolation: invisible

  ps->setStartAlphaGradient(true);
  const ParticleSystem::Particle first = ps->getParticle(0);
  EXPECT_LT(ps->alphaOf(first), 0.1f);  // just born
  float peak = 0, last = 1;
  bool fell = false;
  // These 58 frames and the 2 above make 60, one full life of 1 s. Running longer would let the
  // first particle die, and index 0 would then name a younger one.
  for (int i = 0; i < 58; ++i) {
    step();
    const auto p = ps->getParticle(0);  // the oldest one
    float a = ps->alphaOf(p);
    // A drop counts only once the peak has passed 0.9, so the flag proves a rise followed by a
    // fall.
    if (a < last && peak > 0.9f) fell = true;
    peak = std::max(peak, a);
    last = a;
  }
  EXPECT_GT(peak, 0.99f);
  EXPECT_TRUE(fell);
  EXPECT_LT(last, 0.15f);  // close to the end of its life
}

TEST_F(ParticleTest, StopLetsParticlesFinishAndResetStartsAgain) {
  ParticleSystem* ps = add(steady());
  // Half a second of emission gives about 15 particles, none of them old enough to die yet.
  step(30);
  const size_t alive = ps->getParticleCount();
  EXPECT_GT(alive, 10u);
  ps->stopSystem();
  EXPECT_FALSE(ps->isActive());
  step(1);
  EXPECT_LE(ps->getParticleCount(), alive);
  EXPECT_GT(ps->getParticleCount(), 0u);
  // A life lasts 60 frames, so even a particle born just before the stop is gone after 70.
  step(70);
  EXPECT_EQ(ps->getParticleCount(), 0u);

  ps->resetSystem();
  EXPECT_TRUE(ps->isActive());
  step(10);
  EXPECT_GT(ps->getParticleCount(), 0u);
  ps->resetSystem();  // drops live particles
  EXPECT_EQ(ps->getParticleCount(), 0u);
}

TEST_F(ParticleTest, DurationEndsEmission) {
  ParticleConfig c = steady();
  c.duration = 0.5f;
  ParticleSystem* ps = add(c);
  // The 0.5 s end at frame 30. Checking at frames 29 and 32 keeps clear of the frame where
  // rounding in the summed frame times could tip the result either way.
  step(29);
  EXPECT_TRUE(ps->isActive());
  step(3);
  EXPECT_FALSE(ps->isActive());
}

TEST_F(ParticleTest, HiddenSystemsKeepTheirState) {
  ParticleSystem* ps = add(steady());
  ps->setVisible(false);
  step(10);
  EXPECT_GT(ps->getParticleCount(), 0u);
}

TEST_F(ParticleTest, PositionTypes) {
  // Where a still particle is drawn after its emitter moved from x 100 to x 300.
  struct Case {
    ParticlePositionType type;
    float drawnX;
  };
  for (Case k : {Case{ParticlePositionType::FREE, 100}, Case{ParticlePositionType::RELATIVE, 100},
                 Case{ParticlePositionType::GROUPED, 300}}) {
    ParticleConfig c = steady();
    // With no speed of its own, a particle can change its drawn place only through the emitter's
    // move.
    c.speed = 0;
    c.positionType = k.type;
    Node* holder = Node::create();
    holder->setPosition(0, 50);
    scene->addChild(holder);
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    holder->addChild(ps);
    ps->setPosition(100, 100);
    // At 30 a second the first particle appears within these frames, while the emitter is still at
    // x 100. Particle 0 is therefore one born before the move, even if the last step adds another.
    step(3);
    ps->setPosition(300, 100);
    step(1);
    ASSERT_GT(ps->getParticleCount(), 0u);
    const Vec2 stored = ps->getParticle(0).pos;
    // The holder's offset of 50 puts the emitter at world (100, 150). RELATIVE stores (100, 100)
    // in the holder's space, which maps back to that point. GROUPED stores (0, 0) in the emitter's
    // own space, so it follows the emitter to (300, 150).
    AffineTransform toWorld;  // FREE: stored in world space
    if (k.type == ParticlePositionType::RELATIVE) toWorld = holder->getNodeToWorldTransform();
    if (k.type == ParticlePositionType::GROUPED) toWorld = ps->getNodeToWorldTransform();
    const Vec2 drawn = toWorld.apply(stored);
    EXPECT_FLOAT_EQ(drawn.x, k.drawnX) << int(k.type);
    EXPECT_FLOAT_EQ(drawn.y, 150) << int(k.type);
    holder->removeFromParent();
  }
}

TEST_F(ParticleTest, RotateWithSystemTurnsTheEmission) {
  ParticleConfig c = steady();
  c.angle = 0;  // along +x
  c.rotateWithSystem = true;
  ParticleSystem* ps = add(c);
  ps->setRotation(90);  // clockwise: +x turns to -y
  step(3);
  const Vec2 v = ps->getParticle(0).velocity;
  // A tolerance is needed because the sine and cosine of a right angle are not exact in floating
  // point.
  EXPECT_NEAR(v.x, 0, 1e-3);
  EXPECT_LT(v.y, 0);
}

TEST_F(ParticleTest, SeededRunsRepeat) {
  ParticleConfig c = steady();
  c.angleVar = 180;
  c.speedVar = 30;
  auto run = [&] {
    // Both runs must start from the same generator state, and the seed has to be set before the
    // system draws its first number.
    Random::seed(42);
    ParticleSystem* ps = add(c);
    step(20);
    std::vector<Vec2> out;
    for (size_t i = 0; i < ps->getParticleCount(); ++i) out.push_back(ps->getParticle(i).pos);
    // A system left in the scene would go on emitting during the second run and take numbers from
    // the same generator, so the two runs would differ.
    ps->removeFromParent();
    return out;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(ParticleTest, ParticleFilesAndBadOnes) {
  ParticleSystem* soul = ParticleSystem::create("soul.plist");
  EXPECT_EQ(soul->getTotalParticles(), 50);
  EXPECT_EQ(soul->getPositionType(), ParticlePositionType::GROUPED);
  EXPECT_FLOAT_EQ(soul->getStartColor().r, 0.8f);
  EXPECT_FLOAT_EQ(soul->getEndColor().a, 0.f);

  std::vector<std::string> errors;
  Log::setSink([&](LogLevel l, const std::string& m) {
    if (l >= LogLevel::Error) errors.push_back(m);
  });
  ParticleSystem* bad = ParticleSystem::create("Kinds.csb");  // not an emitter
  ParticleSystem* missing = ParticleSystem::create("none.plist");
  // The sink holds a reference to the local errors list, so it must be removed before the test
  // returns.
  Log::setSink(nullptr);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Kinds.csb"), std::string::npos);
  EXPECT_NE(errors[1].find("none.plist"), std::string::npos);
  // A failed load still gives a usable object: not null, fit to be added to a scene and stepped,
  // but inactive.
  for (ParticleSystem* ps : {bad, missing}) {
    ASSERT_NE(ps, nullptr);
    scene->addChild(ps);
    EXPECT_FALSE(ps->isActive());
  }
  step(10);
  EXPECT_EQ(bad->getParticleCount(), 0u);
}

// Every frame, the particles alive before it come out of it in the same order,
// each moved by the one-particle formulas, the dead ones gone; the new ones
// follow. The cases use each term of the step, deaths out of emission order
// (varied lives) and more emissions than the particle store holds at once.
TEST_F(ParticleTest, EachFrameStepsEveryParticleByTheFormulasAndKeepsTheirOrder) {
  using P = ParticleSystem::Particle;
  // The order of operations matters because results are compared exactly. Acceleration comes from
  // the old position, and the position then moves by the already updated velocity. With scale 1,
  // gravity {10, -300} adds about (0.17, -5) to the velocity in one frame before the particle
  // moves.
  auto stepOne = [](P p, const Vec2& gravity, float dt) {
    Vec2 acc = gravity * p.scale;
    if (p.radialAccel != 0 || p.tangentialAccel != 0) {
      Vec2 radial;
      // A particle still on its start point has no outward direction, so radial stays zero and
      // both accelerations vanish for that frame. Normalizing a zero vector is avoided.
      if (p.pos != p.startPos) radial = (p.pos - p.startPos).getNormalized();
      // The tangent is the radial direction turned a quarter counterclockwise: (1, 0) becomes (0,
      // 1).
      acc = radial * p.radialAccel + Vec2(-radial.y, radial.x) * p.tangentialAccel + acc;
    }
    p.velocity += acc * dt;
    p.pos += p.velocity * dt;
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
               p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    p.timeToLive -= dt;
    return p;
  };
  struct Case {
    const char* name;
    ParticleConfig config;
  };
  ParticleConfig gravity = steady();
  gravity.gravity = {10, -300};
  gravity.angleVar = 90;
  ParticleConfig swirl = steady();
  swirl.radialAccel = 40;
  swirl.radialAccelVar = 40;  // some particles without either
  swirl.tangentialAccelVar = 30;
  swirl.posVar = {20, 10};
  ParticleConfig looks = steady();
  looks.lifeVar = 0.6f;  // deaths out of order
  looks.startColorVar = {0.2f, 0.2f, 0.2f, 0.1f};
  looks.endSize = 4;
  looks.endSizeVar = 3;
  looks.startSpinVar = 90;
  // Two emissions a frame with lives of 6 frames would keep 12 alive, so the limit of 7 is reached
  // and slots are reused constantly.
  ParticleConfig brief = steady();
  brief.totalParticles = 7;
  brief.life = 0.1f;
  brief.emissionRate = 120;  // the store's window travels and wraps many times
  for (const Case& k : {Case{"plain", steady()}, Case{"gravity", gravity}, Case{"swirl", swirl},
                        Case{"looks", looks}, Case{"brief", brief}}) {
    ParticleSystem* ps = add(k.config);
    ps->setPosition(200, 100);
    ps->setRotation(30);
    bool scattered = false;
    // 150 frames are 2.5 s, more than the longest life in the cases, so particles are replaced
    // during the run.
    for (int frame = 0; frame < 150; ++frame) {
      std::vector<P> expected;
      bool deadBeforeLive = false;
      for (size_t i = 0; i < ps->getParticleCount(); ++i) {
        // The time step must be the very value step() passes to the main loop, or the exact
        // comparison below fails.
        const P p = stepOne(ps->getParticle(i), k.config.gravity, 1.f / 60);
        // A time to live of exactly 0 already counts as dead. The flag is set when a dying
        // particle stands after a survivor, meaning a later one dies before an earlier one and a
        // gap must be closed without reordering.
        if (p.timeToLive > 0) expected.push_back(p);
        else deadBeforeLive = deadBeforeLive || !expected.empty();
      }
      scattered = scattered || deadBeforeLive;
      step();
      // The count may exceed the survivors, since this frame's new particles are appended behind
      // them.
      ASSERT_GE(ps->getParticleCount(), expected.size()) << k.name;
      ASSERT_LE(ps->getParticleCount(), size_t(k.config.totalParticles)) << k.name;
      for (size_t i = 0; i < expected.size(); ++i) {
        const P got = ps->getParticle(i), want = expected[i];
        const float g[] = {got.pos.x, got.pos.y, got.velocity.x, got.velocity.y, got.color.r, got.color.a,
                           got.size, got.rotation, got.timeToLive, got.startPos.x, got.scale};
        const float w[] = {want.pos.x, want.pos.y, want.velocity.x, want.velocity.y, want.color.r, want.color.a,
                           want.size, want.rotation, want.timeToLive, want.startPos.x, want.scale};
        // Both arrays must list the fields in the same order. The number in the message is the
        // position there: 0 is pos.x, 6 is size, 8 is timeToLive.
        for (size_t f = 0; f < std::size(g); ++f)
          ASSERT_EQ(g[f], w[f]) << k.name << " frame " << frame << " particle " << i << " field " << f;
      }
    }
    // Guards the test itself: without a death behind a survivor, the varied lives would not have
    // exercised the ordering.
    if (k.config.lifeVar > 0) EXPECT_TRUE(scattered) << k.name;
    ps->removeFromParent();
  }
}

TEST(ParticleReader, RejectsBadFields) {
  // Each text has one thing wrong, so a rejection points to that rule. The last two fail on the
  // document itself, by a different root element and an unclosed tag.
  const char* cases[] = {
      "<emitter speed=\"fast\"/>",
      "<emitter max=\"-1\"/>",
      "<emitter start-color=\"1,1,1\"/>",
      "<emitter start-color=\"2,1,1,1\"/>",
      "<emitter position-type=\"floating\"/>",
      "<emitter duration=\"-2\"/>",
      "<emitter colour=\"1\"/>",
      "<emitter><child/></emitter>",
      "<emitter life=\"1e30\"/>",
      "<particles/>",
      "<emitter",
  };
  for (const char* text : cases) {
    std::string error;
    EXPECT_FALSE(parseParticleText(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// Lines asked in any order agree with counting from the start.
TEST(AttributeReader, LineIndexAnswersInAnyOrder) {
  const std::string text = "<a>\n  <b/>\n\n<c x=\"1\"\n   y=\"2\"/><d/>\n<e/></a>";
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_buffer(text.data(), text.size()));
  std::vector<pugi::xml_node> els;
  for (pugi::xml_node c : doc.document_element().children()) els.push_back(c);
  ASSERT_EQ(els.size(), 4u);
  LineIndex lines(text);
  // The order goes forward, repeats an element, goes back and jumps ahead again, so an index that
  // only moves forward would fail.
  for (size_t i : {0, 1, 2, 3, 3, 1, 0, 2}) EXPECT_EQ(lines.line(els[i]), lineOf(text, els[i])) << i;
  // Fixed numbers catch the case where both ways of counting agree on a wrong line.
  EXPECT_EQ(lines.line(els[0]), 2);
  EXPECT_EQ(lines.line(els[3]), 6);
}

// A bad byte is found wherever it falls against the eight-byte steps.
TEST(AttributeReader, Utf8CheckFindsTheFirstBadByteAtEveryOffset) {
  // Offsets 0 to 19 cover two whole eight-byte steps and part of a third.
  for (size_t at = 0; at < 20; ++at) {
    for (const char* bad : {"\x80", "\xC0\xAF", "\xE2\x82", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
      std::string text(at, 'a');
      text += bad;
      text += "tail of plain text";
      // 999 lies beyond any offset used here, so a result that was never written cannot pass.
      size_t where = 999;
      EXPECT_FALSE(isValidUtf8(text, &where)) << at;
      // The reported place is the start of the bad sequence, not the byte that breaks it. The
      // two-byte case is broken only by the plain text after it, yet the answer is still at.
      EXPECT_EQ(where, at);
    }
    // The two characters take 3 and 4 bytes, so at some offsets they straddle a step: with at = 6
    // the first fills bytes 6 to 8.
    std::string good = std::string(at, 'a') + "\xE4\xB8\xAD\xF0\x9F\x98\x80" + std::string(at, 'b');
    EXPECT_TRUE(isValidUtf8(good, nullptr)) << at;
  }
}

}  // namespace
