// The sword groove on the hero's back: where a new light goes as the wheel
// turns, spending and clearing lights, and the "closeAdd" gate.
#include <gtest/gtest.h>

#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "swords/SwordsGroove.h"

#include "game_env.h"

namespace {

class Groove : public GameEnv {
 protected:
  void SetUp() override {
    resetGame(7, eng::LogLevel::Error);
    eng::Scene* scene = eng::Scene::create();
    groove = SwordsGroove::create();
    scene->addChild(groove);
    eng::Director::instance().runWithScene(scene);
    step(25);  // "move6To1" has brought slot 1 to the front
  }
  static void post(const char* name, eng::Ref* payload = nullptr) {
    eng::NotificationCenter::instance().postNotification(name, payload);
  }
  static void add(SwordPropertyKind kind) { post(GameNotifications::addLight, GrooveLightMessage::create(kind)); }
  // Turns the wheel until `slot` is in front.
  void turnTo(int slot) {
    while (groove->getGrooveFrontIndex() != slot) {
      groove->grooveMove();
      step(22);
    }
  }
  std::vector<int> lit() const {
    std::vector<int> v;
    for (int i = 1; i <= 6; ++i)
      if (groove->getKindNode(i)->isVisible()) v.push_back(i);
    return v;
  }
  SwordsGroove* groove = nullptr;
};

TEST_F(Groove, NewLightsFollowTheFrontSlotRoundTheWheel) {
  EXPECT_EQ(groove->getGrooveFrontIndex(), 1);
  turnTo(3);
  add(e_normalProperty);
  add(e_fireProperty);
  add(e_iceProperty);
  EXPECT_EQ(lit(), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(groove->getKindNode(4)->getKindName(), "Fire");
  EXPECT_EQ(groove->getKindNode(5)->getKindName(), "Ice");
  step(20);
  EXPECT_EQ(groove->getKindNode(5)->getTimeline()->getAnimationInfo("IceStand").startIndex <=
                groove->getKindNode(5)->getTimeline()->getCurrentFrame(),
            true);  // after "IceAppear", "IceStand"

  post(GameNotifications::clearLight);
  EXPECT_TRUE(lit().empty());
  turnTo(6);
  add(e_normalProperty);
  add(e_normalProperty);
  EXPECT_EQ(lit(), (std::vector<int>{1, 6}));  // round past slot 6
}

TEST_F(Groove, SpendingALightFadesTheFrontSwordAndTurnsTheWheel) {
  post(GameNotifications::removeLight);  // nothing lit: nothing turns
  step(25);
  EXPECT_EQ(groove->getGrooveFrontIndex(), 1);
  add(e_fireProperty);
  add(e_normalProperty);
  post(GameNotifications::removeLight);
  EXPECT_EQ(groove->getLightCount(), 1);
  EXPECT_TRUE(groove->getKindNode(1)->isDisposing());
  groove->getKindNode(1)->dispose();  // asked twice: one fade
  step(25);
  EXPECT_EQ(groove->getGrooveFrontIndex(), 2);
  EXPECT_EQ(lit(), (std::vector<int>{2}));  // the faded sword is hidden at its end
}

TEST_F(Groove, CloseAddRefusesLightsUntilItIsLifted) {
  add(e_normalProperty);
  post(GameNotifications::closeAdd, eng::StringObject::create("true"));
  EXPECT_TRUE(lit().empty());
  add(e_normalProperty);
  EXPECT_TRUE(lit().empty());
  post(GameNotifications::closeAdd, eng::StringObject::create("false"));
  add(e_iceProperty);
  EXPECT_EQ(lit(), (std::vector<int>{1}));
  post(GameNotifications::closeAdd, eng::StringObject::create("true"));
  post(GameNotifications::closeAdd);  // no text lifts it too
  add(e_iceProperty);
  EXPECT_EQ(groove->getLightCount(), 1);
}

}  // namespace
