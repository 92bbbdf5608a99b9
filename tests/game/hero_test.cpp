// The hero: blows and the shield, the blood frame, death and "heroDeadComp",
// the shield's time, stances, healing and his place.
#include "enemies_fixture.h"
#include "enemies/EnemyHpBar.h"
#include "enemies/HpBarGap.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/LoadingBar.h"

namespace {

using enemytest::EnemyTest;

// Both helpers look at the range a timeline was told to play, not at its current frame, so they
// also recognise an animation that has already finished.
class HeroTest : public EnemyTest {
 protected:
  // Tells the blood frame's animation by its start frame alone; an empty string means it is none
  // of the three.
  std::string bloodAnimation() const {
    eng::Timeline* tl = hero->getHurtSceneTimeline();
    for (const char* name : {"hitHurt", "dangerHit", "dangerStand"})
      if (tl->getAnimationInfo(name).startIndex == tl->getStartFrame()) return name;
    return "";
  }
  bool playing(const char* animation) const {
    eng::Timeline* tl = hero->getHeroTimeline();
    const eng::AnimationInfo a = tl->getAnimationInfo(animation);
    return tl->getStartFrame() == a.startIndex && tl->getEndFrame() == a.endIndex;
  }
};

// One row of the shield table. Each blow deals 50 to a hero with 200 points, so hpAfter is 150 if
// it gets through and 200 if the shield stops it.
struct Blow {
  const char* what;
  bool shieldOpen;
  CollisionObjectKind kind;
  bool hurts;
  int hpAfter;
  bool shieldOpenAfter;
  int bossOnShield;  // "bossMeleeOnShield" posts
};

TEST_F(HeroTest, BlowsAgainstTheShield) {
  const Blow blows[] = {
      {"melee, no shield", false, e_objEnemy, true, 150, false, 0},
      {"projectile, no shield", false, e_objRangedWeapon, true, 150, false, 0},
      {"melee on the shield", true, e_objEnemy, false, 200, true, 0},
      {"projectile on the shield", true, e_objRangedWeapon, false, 200, true, 0},
      {"boss blow on the shield", true, e_objBoss, false, 200, true, 1},
      {"laser breaks the shield and hurts", true, e_objLaser, true, 150, false, 0},
      {"laser, no shield", false, e_objLaser, true, 150, false, 0},
  };
  for (const Blow& b : blows) {
    // Each row gets a new hero and an empty log, so neither lost health nor counted posts carry
    // over to the next.
    SetUp();
    if (b.shieldOpen) hero->shieldOpen();
    // The return value says whether the hero was hit, not whether a shield was in the way: a laser
    // returns true even with the shield up.
    EXPECT_EQ(hero->dealCollisionWithEnemy(50, b.kind), b.hurts) << b.what;
    EXPECT_EQ(hero->getHeroHP(), b.hpAfter) << b.what;
    EXPECT_EQ(hero->getShieldOpen(), b.shieldOpenAfter) << b.what;
    EXPECT_EQ(log.count(GameNotifications::bossMeleeOnShield), b.bossOnShield) << b.what;
    TearDown();
  }
}

TEST_F(HeroTest, TheBrokenShieldStopsNothingMore) {
  hero->shieldOpen();
  // The laser takes 100 of 200 and breaks the shield in the same call, so the next 50 leave 50.
  hero->dealCollisionWithEnemy(100, e_objLaser);
  EXPECT_FALSE(hero->getShieldBody()->isEnabled());
  EXPECT_TRUE(hero->dealCollisionWithEnemy(50, e_objEnemy));
  EXPECT_EQ(hero->getHeroHP(), 50);
  // The body is switched off at once, but the picture stays until its closing animation has run,
  // so visibility has to be waited for.
  stepUntil([&] { return !hero->getShield()->isVisible(); }, 120);
  EXPECT_FALSE(hero->getShield()->isVisible());
}

TEST_F(HeroTest, TheDangerFrameFromFiftyPointsDown) {
  // 200 - 149 = 51, one point above the danger limit, so the ordinary hurt animation plays and the
  // frame hides itself afterwards.
  hero->dealCollisionWithEnemy(149, e_objEnemy);  // 51 left
  EXPECT_EQ(bloodAnimation(), "hitHurt");
  EXPECT_TRUE(hero->getHurtScene()->isVisible());
  stepUntil([&] { return !hero->getHurtScene()->isVisible(); }, 120);
  EXPECT_FALSE(hero->getHurtScene()->isVisible());
  hero->dealCollisionWithEnemy(1, e_objEnemy);  // exactly 50
  EXPECT_EQ(bloodAnimation(), "dangerHit");
  // At 50 the frame does not hide: the hit animation passes into a standing one that remains on
  // screen.
  stepUntil([&] { return bloodAnimation() == "dangerStand"; }, 120);
  EXPECT_EQ(bloodAnimation(), "dangerStand");
  EXPECT_TRUE(hero->getHurtScene()->isVisible());
}

TEST_F(HeroTest, InvincibleHeroIsShownHurtButKeepsHisHealth) {
  hero->setInvincible(true);
  // An invincible hero still reports the hit as true, so a caller cannot take this result as proof
  // of lost health.
  EXPECT_TRUE(hero->dealCollisionWithEnemy(80, e_objEnemy));
  EXPECT_EQ(hero->getHeroHP(), 200);
  EXPECT_TRUE(hero->getHurtScene()->isVisible());
  // Resetting the health also ends invincibility.
  hero->resetHP();
  EXPECT_FALSE(hero->getInvincible());
}

TEST_F(HeroTest, DeathPlaysOnceThenPostsHeroDeadComp) {
  // 200 - 250 = -50. Health is not clamped, and the check further down shows that recover() does
  // not lift a dead hero from -50 either.
  EXPECT_TRUE(hero->dealCollisionWithEnemy(250, e_objEnemy));
  EXPECT_TRUE(hero->isDie());
  EXPECT_TRUE(playing("die"));
  // Nothing reaches a dead hero, and no stance replaces his fall.
  EXPECT_FALSE(hero->dealCollisionWithEnemy(50, e_objEnemy));
  hero->takeBack();
  hero->attackStart();
  hero->stand();
  hero->recover();
  EXPECT_TRUE(playing("die"));
  EXPECT_EQ(hero->getHeroHP(), -50);
  const eng::AnimationInfo die = hero->getHeroTimeline()->getAnimationInfo("die");
  const int frames = stepUntil([&] { return log.count(GameNotifications::heroDeadComp) > 0; }, 600);
  EXPECT_EQ(frames, die.endIndex - die.startIndex);  // its last frame comes (end - start) / 60 s after the play
  // Another two seconds show that the notification is not posted again.
  step(120);
  EXPECT_EQ(log.count(GameNotifications::heroDeadComp), 1);
}

TEST_F(HeroTest, TheShieldLastsThreeAndAHalfSecondsAndReopeningRestartsIt) {
  hero->shieldOpen();
  EXPECT_TRUE(hero->getShieldBody()->isEnabled());
  EXPECT_TRUE(hero->getShieldTimeBar()->isVisible());
  // A step is 1/60 s, so 105 steps are 1.75 s, half of 3.5 s, and the bar stands near 50.
  step(105);  // 1.75 s
  EXPECT_NEAR(hero->getShieldTimeBar()->getPercent(), 50, 1);
  hero->shieldOpen();
  EXPECT_FLOAT_EQ(hero->getShieldTimeBar()->getPercent(), 100);
  // That is 105 + 150 = 255 steps, or 4.25 s, after the first opening. The shield would be gone by
  // now had the second call not restarted its time.
  step(150);  // 2.5 s after the reopening: still up
  EXPECT_TRUE(hero->getShieldOpen());
  step(90);   // past 3.5 s: closing, then closed
  EXPECT_FALSE(hero->getShieldTimeBar()->isVisible());
  // The time bar hides first; the shield counts as open until its closing animation is over, hence
  // the wait.
  stepUntil([&] { return !hero->getShieldOpen(); }, 120);
  EXPECT_FALSE(hero->getShieldOpen());
  EXPECT_FALSE(hero->getShieldBody()->isEnabled());
  EXPECT_FALSE(hero->getShield()->isVisible());
}

TEST_F(HeroTest, AShieldHitShakesOnceWhileItShakes) {
  hero->shieldOpen();
  hero->dealShieldCollisionEvent();
  // The number is taken while the first shake runs. A second hit must not add another action, or
  // the shakes would stack.
  const size_t shaking = hero->getShield()->getNumberOfRunningActions();
  hero->dealShieldCollisionEvent();
  EXPECT_EQ(hero->getShield()->getNumberOfRunningActions(), shaking);
  step(20);
  EXPECT_EQ(hero->getShield()->getNumberOfRunningActions(), 1u);  // only its timeline
}

// In the stance numbers 3 is rest, 1 the middle, 0 the top and 2 the bottom.
struct StanceStep {
  const char* call;
  int stanceAfter;
};

TEST_F(HeroTest, StancesFollowTheSteering) {
  auto run = [&](const char* call) {
    const std::string c = call;
    if (c == "attackStart") hero->attackStart();
    else if (c == "up") hero->driveActionUp();
    else if (c == "down") hero->driveActionDown();
    else if (c == "takeBack") hero->takeBack();
    // Forty steps let the transition settle before the next call.
    step(40);
  };
  // Steering does nothing at rest, so "up" and "down" leave 3 until "attackStart" gives 1. After
  // that each call moves one place and stops at the ends: "up" at 0 stays 0, "down" at 2 stays 2.
  // "takeBack" goes from 2 straight to 3.
  const StanceStep steps[] = {
      {"up", 3},   {"down", 3},     {"attackStart", 1}, {"up", 0}, {"up", 0},   {"down", 1},
      {"down", 2}, {"down", 2},     {"up", 1},          {"down", 2}, {"takeBack", 3}, {"takeBack", 3},
  };
  for (const StanceStep& s : steps) {
    run(s.call);
    EXPECT_EQ(hero->getHeroState(), s.stanceAfter) << s.call;
  }
  EXPECT_TRUE(playing("stand"));
  EXPECT_FALSE(hero->getControlPlist()->isVisible());
}

TEST_F(HeroTest, EachStanceSettlesInItsLoop) {
  hero->attackStart();
  // "shoot" is only the way into the middle stance; once it ends, the looping "middleStand" takes
  // over.
  EXPECT_TRUE(playing("shoot"));
  EXPECT_TRUE(hero->getControlPlist()->isVisible());
  step(40);
  EXPECT_TRUE(playing("middleStand"));
  EXPECT_TRUE(hero->getHeroTimeline()->isLooping());
  hero->driveActionUp();
  step(40);
  EXPECT_TRUE(playing("topStand"));
  hero->takeBack();
  // The way back depends on the stance being left, here the top one, and ends in "stand".
  EXPECT_TRUE(playing("topBack"));
  step(40);
  EXPECT_TRUE(playing("stand"));
}

TEST_F(HeroTest, HealingRefillsTheBar) {
  hero->dealCollisionWithEnemy(120, e_objEnemy);
  // A segment holds 50 points: 200 - 120 = 80 needs two, and a full 200 needs four.
  EXPECT_EQ(hero->getHpBar()->getSegments().size(), 2u);
  hero->recover();
  EXPECT_EQ(hero->getHeroHP(), 200);
  ASSERT_EQ(hero->getHpBar()->getSegments().size(), 4u);
  for (HpBarGap* g : hero->getHpBar()->getSegments()) EXPECT_EQ(g->getRemainValue(), 50);
  EXPECT_FALSE(hero->getHurtScene()->isVisible());
  EXPECT_NE(hero->getShieldTimeBar(), nullptr);
}

TEST_F(HeroTest, HisPlaceIsThePictures) {
  hero->setPosition(300, 96);
  EXPECT_EQ(hero->getPosition(), eng::Vec2(300, 96));
  // setPosition() moves an inner node and getPosition() reads it back. The qualified call below
  // bypasses that and shows the hero's own node still at the origin, so children added to him
  // directly do not follow his place.
  EXPECT_EQ(hero->getPosNode()->getPosition(), eng::Vec2(300, 96));
  EXPECT_EQ(hero->Node::getPosition(), eng::Vec2(0, 0));
  EXPECT_EQ(hero->getHeroBody()->getTag(), e_heroObject);
  EXPECT_FALSE(hero->getHeroBody()->isDynamic());
  EXPECT_EQ(hero->getShieldBody()->getTag(), e_heroShieldObject);
}

TEST_F(HeroTest, TheHelpArrowShowsOnceAndHides) {
  hero->playHelpArrowAni();
  EXPECT_TRUE(hero->getHelpArrow()->isVisible());
  // The arrow goes away by itself when its animation ends, whereas hideHelpArrow() below takes
  // effect at once, without a step.
  stepUntil([&] { return !hero->getHelpArrow()->isVisible(); }, 200);
  EXPECT_FALSE(hero->getHelpArrow()->isVisible());
  hero->playHelpArrowAni();
  hero->hideHelpArrow();
  EXPECT_FALSE(hero->getHelpArrow()->isVisible());
}

}  // namespace
