#include "enemies/AdvancedJumpMonster.h"

#include "enemies/ActionBar.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/Timeline.h"

ASSET_CONTRACT(advancedJumpMonster) {
  c.file("Enemy/turtle/turtle.csb")
      .node("**/*highLight*", eng::NodeKind::SPRITE)
      .animation("stand")
      .animation("run")
      .animation("attack")
      .animation("attackFail")
      .animation("hurt")
      .animation("shrink")
      .animation("shrinkStand")
      .animation("shrinkReverse")
      .event("attack", "attack");
}

const JumpMonsterLook AdvancedJumpMonster::s_look = {
    "Enemy/turtle/turtle.csb", eng::Size(32, 42), 0.9f, 100, 2, 0.3f, eng::Vec2(0, -8), 60, eng::Vec2(20, 40),
    89, 88, 0};

AdvancedJumpMonster* AdvancedJumpMonster::create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos) {
  auto* m = eng::createWith<AdvancedJumpMonster>(&AdvancedJumpMonster::initMonster, s_look, pos, value, heroPos);
  if (m && m->m_pActionBar) m->m_pActionBar->setAction(ActionBar::e_actionDefense);
  return m;
}

void AdvancedJumpMonster::doAction() {
  // The icon tells what the monster will be doing once this round is over.
  if (m_pActionBar && m_pActionBar->getCurAction() != ActionBar::e_actionForceAttack)
    m_pActionBar->setAction(m_bWillShrink ? ActionBar::e_actionWait : ActionBar::e_actionDefense);
  if (m_iState == e_shrink) {
    m_iState = e_shrinkReverse;
    playOnce("shrinkReverse", [this] { shrinkRevCallBack(); });
  } else {
    shrinkRevCallBack();
  }
}

void AdvancedJumpMonster::shrinkRevCallBack() {
  m_iState = e_stand;
  playLoop("stand");
  actionStart();
  repauseIfFrozen();
}

void AdvancedJumpMonster::actionStart() { moveOrAttack(); }

void AdvancedJumpMonster::jumpFinished(float) {
  unschedule("jumpFinished");
  m_iState = e_stand;
  if (m_bWillShrink) {
    playOnce("shrink", [this] { shrinkCallBack(); });
    m_bWillShrink = false;
  } else {
    playLoop("stand");
    m_bWillShrink = true;
  }
  setShadowVisible(true);
  if (columnOf(m_pLookNode->getPosition()) == m_iHeroColumn + 2 && m_pActionBar)
    m_pActionBar->setAction(ActionBar::e_actionForceAttack);
  repauseIfFrozen();
}

void AdvancedJumpMonster::shrinkCallBack() {
  m_iState = e_shrink;
  playLoop("shrinkStand");
  repauseIfFrozen();
}

void AdvancedJumpMonster::dealCollisionWithWeapon(int attack, eng::PhysicsBody*, float factor,
                                                  CollisionObjectKind kind) {
  if (attack <= 0 || !m_bAlive) return;
  // In its shell only a falling mechanism hurts it.
  if (m_iState == e_shrink && kind != e_objFallingOrgan) return;
  subHP(damageOf(attack, factor));
  if (m_iHP > 0) {
    if (m_iState == e_attack || m_iState == e_shrink || isFrozen()) return;
    // A hurt while leaving the shell replaces "shrinkReverse": that round's move is lost.
    playOnce("hurt", [this] { hurtCallBack(); });
    m_iState = e_hurt;
    return;
  }
  die();
}
