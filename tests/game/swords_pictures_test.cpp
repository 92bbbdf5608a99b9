// The light swords' pool: a picture, bodies, welds and tail taken again look,
// play and fly as new ones, and swords going inside contact callbacks and
// timeline callbacks, restarts and scene changes leave the pool sound.
#include <algorithm>
#include <functional>
#include <sstream>
#include <vector>

#include "engine/graphics/MotionStreak.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/studio/Timeline.h"
#include "swords/SwordPictures.h"
#include "swords/AdvancedLightSword.h"
#include "swords/HeavySword.h"
#include "swords/SwordsGod.h"
#include "swords_fixture.h"

namespace {

using eng::Vec2;

// Every property a sword or its timeline can change, of every node of the picture.
void describe(const eng::Node* n, std::ostringstream& out) {
  out << n->getName() << ' ' << n->isVisible() << ' ' << int(n->getOpacity()) << ' ' << n->getPosition().x << ','
      << n->getPosition().y << ' ' << n->getScaleX() << ',' << n->getScaleY() << ' ' << n->getRotation() << ' '
      << n->getSkewX() << ',' << n->getSkewY() << ' ' << n->getAnchorPoint().x << ',' << n->getAnchorPoint().y << ' '
      << int(n->getColor().r) << ',' << int(n->getColor().g) << ',' << int(n->getColor().b) << ' '
      << n->getChildrenCount() << " (";
  for (const eng::Node* c : n->getChildren()) describe(c, out);
  out << ')';
}

std::string look(const SwordBase* s) {
  std::ostringstream out;
  describe(s->getSprite(), out);
  const eng::Timeline* t = s->getTimeline();
  out << " frame " << t->getCurrentFrame() << ' ' << t->getStartFrame() << '-' << t->getEndFrame() << ' '
      << t->isPlaying() << t->isLooping();
  return out.str();
}

class SwordPicturesTest : public SwordsTest {
 protected:
  // The manager builds its first pictures over the opening frames.
  void SetUp() override {
    SwordsTest::SetUp();
    step(int(LightSwordManager::kPreloadedPictures) + 2);
    full = kept();
    ASSERT_EQ(full, LightSwordManager::kPreloadedPictures);
  }
  NormalLightSword* sword(Vec2 at = {300, 360}) {
    NormalLightSword* s = NormalLightSword::create(at, 0, 0, 0);
    root->addChild(s, 49);
    return s;
  }
  size_t kept() const { return manager->pictures().freeCount(NormalLightSword::kPicture); }
  size_t full = 0;
};

TEST_F(SwordPicturesTest, AKeptPictureLooksAndPlaysAsANewOne) {
  NormalLightSword* first = sword();
  ASSERT_EQ(kept(), full - 1);
  step(3);
  const std::string fresh = look(first);
  // What a battle does to a picture: the split flash, an enchantment, the hit.
  first->playDivideAni();
  first->setSwordPropertyKind(e_fireProperty, 0);
  step(7);
  const eng::Node* picture = first->getSprite();
  first->setSwordInvild();
  step(frames(0.1f) + 2);
  ASSERT_EQ(kept(), full);

  NormalLightSword* second = sword();
  EXPECT_EQ(second->getSprite(), picture);
  EXPECT_EQ(kept(), full - 1);
  step(3);
  EXPECT_EQ(look(second), fresh);
  // The flash's last-frame callback went with the first sword: the second stands on.
  const int standStart = second->getTimeline()->getStartFrame();
  step(120);
  EXPECT_EQ(second->getTimeline()->getStartFrame(), standStart);
  EXPECT_TRUE(second->getTimeline()->isLooping());
}

// The heavy and advanced swords' pictures: a picture that served one sword
// and then a sword of another kind (a leader and a fired advanced sword hide
// different parts) looks as a new picture of the last kind looks.
TEST_F(SwordPicturesTest, KeptPicturesOfTheOtherStylesLookAsNewOnes) {
  struct Case {
    const char* name;
    const char* file;
    std::function<SwordBase*()> then;   // the sword that wears it in between
    std::function<SwordBase*()> again;  // the sword compared with a new one
  };
  const Vec2 at(300, 360);
  const Case cases[] = {
      {"heavy", NormalHeavySword::kPicture, [&] { return NormalHeavySword::create(at, 0); },
       [&] { return NormalHeavySword::create(at, 0); }},
      {"advanced leader, then fired", AdvancedLightSword::kPicture,
       [&] { return AdvancedLightSword::create(at, 0, true); },
       [&] { return AdvancedLightSword::create(at, 0, false); }},
      {"advanced fired, then leader", AdvancedLightSword::kPicture,
       [&] { return AdvancedLightSword::create(at, 0, false); },
       [&] { return AdvancedLightSword::create(at, 0, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto wear = [&](SwordBase* s) {
      root->addChild(s, 49);
      step(3);
      return look(s);
    };
    SwordBase* fresh = c.again();
    const eng::Node* picture = fresh->getSprite();
    const std::string lookFresh = wear(fresh);
    fresh->removeFromParent();
    step();
    SwordBase* between = c.then();
    EXPECT_EQ(between->getSprite(), picture);
    wear(between);
    between->setSwordPropertyKind(e_fireProperty, 0);
    between->setLifeTime(1);
    step(10);
    between->removeFromParent();
    step();
    SwordBase* again = c.again();
    EXPECT_EQ(again->getSprite(), picture);
    EXPECT_EQ(wear(again), lookFresh);
    again->removeFromParent();
    step();
    EXPECT_EQ(manager->pictures().freeCount(c.file), 1u);
  }
}

// The second sword flies on the first one's bodies, nodes, welds and tail,
// started again: the same path, bodies and tail as the first, new body ids.
TEST_F(SwordPicturesTest, KeptBodiesWeldsAndTailFlyAsNewOnes) {
  auto flight = [&](NormalLightSword* s) {
    std::ostringstream out;
    s->setForceAndVec({0, 3000}, {150, 40});
    for (int i = 0; i < 40; ++i) {
      step();
      out << s->getPosition().x << ',' << s->getPosition().y << ' ' << s->getSpritePosition().x << ','
          << s->getSpritePosition().y << ' ' << s->getSpriteRotation() << ' '
          << s->getForcePointPhysicsBody()->getRotation() << ' ' << s->getTail()->getPointCount() << ';';
    }
    for (eng::PhysicsBody* b : {s->getSwordPhysicsBody(), s->getRearPhysicsBody(), s->getForcePointPhysicsBody()})
      out << b->getMass() << ' ' << b->getMoment() << ' ' << b->getVelocityLimit() << ' ' << b->getAngularDamping()
          << ' ' << b->getCategoryBitmask() << ' ' << b->getCollisionBitmask() << ' ' << b->getContactTestBitmask()
          << ' ' << b->getTag() << ' ' << b->isGravityEnabled() << b->isEnabled() << b->isDynamic() << ';';
    out << physics->getJointCount();
    return out.str();
  };
  // The kits built over the opening frames go to swords held aside: the
  // first sword makes its bodies, welds and tail new.
  std::vector<eng::RefPtr<NormalLightSword>> held;
  while (kept() > 0) held.emplace_back(NormalLightSword::create({100, 100}, 0, 0, 0));
  NormalLightSword* first = sword();
  const std::string fresh = flight(first);
  const std::vector<eng::PhysicsBody*> bodies = {first->getSwordPhysicsBody(), first->getRearPhysicsBody(),
                                                 first->getForcePointPhysicsBody()};
  const eng::MotionStreak* tail = first->getTail();
  uint32_t lastId = 0;
  for (eng::PhysicsBody* b : bodies) lastId = std::max(lastId, b->id());
  first->setSwordInvild();  // disables the bodies, then goes
  step(frames(0.1f) + 2);
  EXPECT_EQ(physics->getJointCount(), 0u);
  EXPECT_EQ(manager->pictures().freeTailCount(), 1u);

  NormalLightSword* second = sword();
  EXPECT_EQ(second->getTail(), tail);
  const std::vector<eng::PhysicsBody*> again = {second->getSwordPhysicsBody(), second->getRearPhysicsBody(),
                                                second->getForcePointPhysicsBody()};
  EXPECT_EQ(again, bodies);
  for (eng::PhysicsBody* b : again) EXPECT_GT(b->id(), lastId);
  EXPECT_EQ(flight(second), fresh);
}

// Every node's look and every particle system's particles, of a whole tree.
void describeWithParticles(const eng::Node* n, std::ostringstream& out) {
  describe(n, out);
  std::vector<const eng::Node*> stack = {n};
  while (!stack.empty()) {
    const eng::Node* at = stack.back();
    stack.pop_back();
    if (auto* p = dynamic_cast<const eng::ParticleSystem*>(at)) out << " particles " << p->getParticleCount();
    for (const eng::Node* c : at->getChildren()) stack.push_back(c);
  }
}

// The god sword's picture (with its particle systems) comes back from the
// pool and, from the same random numbers, shows what a new one shows.
TEST_F(SwordPicturesTest, AKeptGodPictureShowsWhatANewOneShows) {
  auto flight = [&](eng::Node** picture) {
    eng::Random::seed(11);
    SwordsGod* god = SwordsGod::create({300, 360}, {1, 0.2f}, 1);
    root->addChild(god, 49);
    *picture = god->getGodNode();
    std::ostringstream out;
    for (int i = 0; i < 12; ++i) {
      step();
      describeWithParticles(god->getGodNode(), out);
    }
    god->setSwordInvild();
    step(frames(0.1f) + 2);
    return out.str();
  };
  eng::Node* first = nullptr;
  const std::string fresh = flight(&first);
  EXPECT_EQ(manager->pictures().freeCount(SwordsGod::kPicture), 1u);
  eng::Node* second = nullptr;
  EXPECT_EQ(flight(&second), fresh);
  EXPECT_EQ(second, first);
}

// A sword removed (and destroyed) inside a physics contact callback and
// inside its timeline's last-frame callback; its picture then flies again.
TEST_F(SwordPicturesTest, SwordsGoingInsideCallbacksGiveTheirPictureBack) {
  for (const char* where : {"contact", "timeline"}) {
    SCOPED_TRACE(where);
    NormalLightSword* s = sword();
    const eng::Node* picture = s->getSprite();
    const eng::PhysicsBody* blade = s->getSwordPhysicsBody();
    step();
    eng::RefPtr<eng::EventListenerPhysicsContact> listener = eng::EventListenerPhysicsContact::create();
    eng::RefPtr<eng::Node> wall;
    bool gone = false;
    if (std::string(where) == "contact") {
      wall = eng::Node::create();
      auto* body = eng::PhysicsBody::createBox(eng::Size(20, 200));
      body->setDynamic(false);
      wall->setPhysicsBody(body);
      wall->setPosition(380, 360);
      root->addChild(wall.get());
      for (eng::PhysicsBody* b : {body, s->getSwordPhysicsBody()}) {
        b->setCategoryBitmask(~0u);
        b->setCollisionBitmask(~0u);
        b->setContactTestBitmask(~0u);
      }
      listener->onContactBegin = [&](eng::PhysicsContact& c) {
        for (eng::PhysicsShape* shape : {c.getShapeA(), c.getShapeB()})
          if (!gone && s->isSwordPhysicsBody(shape->getBody())) {
            gone = true;
            s->removeFromParentAndCleanup(true);
          }
        return true;
      };
      eng::Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(listener.get(), 1);
      s->setForceAndVec({0, 0}, {200, 0});
    } else {
      s->getTimeline()->setLastFrameCallFunc([&] {
        if (gone) return;
        gone = true;
        s->removeFromParentAndCleanup(true);
      });
    }
    stepUntil([&] { return gone; }, 600);
    ASSERT_TRUE(gone);
    step(2);
    eng::Director::instance().getEventDispatcher().removeEventListener(listener.get());
    if (wall) wall->removeFromParent();
    EXPECT_EQ(kept(), full);

    NormalLightSword* again = sword();
    EXPECT_EQ(again->getSprite(), picture);
    EXPECT_EQ(again->getSwordPhysicsBody(), blade);
    again->setForceAndVec({0, 0}, {0, 100});
    step(30);
    EXPECT_TRUE(again->getSprite()->isVisible());
    EXPECT_GT(again->getSpritePosition().y, 370);
    again->removeFromParent();
    step();
  }
}

// A restart builds the new battle (and its pool) before the old one goes; a
// scene change without a battle leaves no pool open. Swords alive and pictures
// kept in the old battle go with it.
TEST_F(SwordPicturesTest, RestartAndSceneChangeWithPicturesKept) {
  NormalLightSword* gone = sword();
  sword({300, 200});  // alive at the restart
  step();
  gone->removeFromParent();
  step();
  ASSERT_EQ(kept(), full - 1);

  eng::Scene* next = eng::Scene::create();
  eng::PhysicsWorld::create(next);
  LightSwordManager* nextManager = LightSwordManager::create();
  next->addChild(nextManager);
  EXPECT_EQ(SwordPictures::current(), &nextManager->pictures());
  eng::Director::instance().replaceScene(next);
  manager = nullptr;
  root = nullptr;
  step(3);  // the old scene, its swords and its pool are gone
  EXPECT_EQ(SwordPictures::current(), &nextManager->pictures());
  nextManager->shootSword({300, 360}, {400, 0}, e_iceProperty);
  step(frames(LightSwordManager::kDivideDelay) + 30);
  EXPECT_EQ(nextManager->getSwords().size(), 5u);

  eng::Director::instance().replaceScene(eng::Scene::create());
  step(3);
  EXPECT_EQ(SwordPictures::current(), nullptr);
  // Without a pool a sword builds its picture and lets it go.
  eng::RefPtr<NormalLightSword> alone(NormalLightSword::create({300, 360}, 0, 0, 0));
  EXPECT_NE(alone->getSprite(), nullptr);
}

}  // namespace
