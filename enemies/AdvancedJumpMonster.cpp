/*
 * Alternates a jumping monster between landings in the open and landings that end in its shell.
 * m_bWillShrink decides at a landing whether the shell closes and is flipped there. The state
 * e_shrink begins when the closing animation ends and is left in doAction, whose opening animation
 * leads into the round's move. Animation callbacks carry these steps, so replacing an animation
 * also cancels the step that was to follow it.
 */
#include "enemies/AdvancedJumpMonster.h"

#include "enemies/ActionBar.h"
#include "enemies/MonsterContract.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/Timeline.h"

ASSET_CONTRACT(advancedJumpMonster) {
  declareMonsterLook(c, AdvancedJumpMonster::s_def.file, JumpMonster::kAnimations)
      .animation("shrink")
      .animation("shrinkStand")
      .animation("shrinkReverse");
}

const JumpMonsterDef AdvancedJumpMonster::s_def = {
    .file = "Enemy/turtle/turtle.csb",
    .bodySize = {32, 42},
    .scale = 0.9f,
    .hp = 100,
    .actionBarY = 2,
    .shadowScale = 0.3f,
    .shadowOffset = {0, -8},
    .jumpHeight = 60,
    .failEffectAt = {20, 40},
    .deathSound = 89,
    .attackSound = 88,
    .voiceSound = 0,
};

AdvancedJumpMonster* AdvancedJumpMonster::create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos) {
  auto* m = eng::createWith<AdvancedJumpMonster>(&AdvancedJumpMonster::initMonster, s_def, pos, value, heroPos);
  // m_bWillShrink starts true, so the first landing ends in the shell and the defense icon fits
  // from the start.
  if (m && m->m_pActionBar) m->m_pActionBar->setAction(ActionBar::e_actionDefense);
  return m;
}

void AdvancedJumpMonster::doAction() {
  // The icon tells what the monster will be doing once this round is over.
  if (m_pActionBar && m_pActionBar->getCurAction() != ActionBar::e_actionForceAttack)
    m_pActionBar->setAction(m_bWillShrink ? ActionBar::e_actionWait : ActionBar::e_actionDefense);
  if (m_iState == e_shrink) {
    m_iState = e_shrinkReverse;
    // The move waits for the end of this animation. Until then the state is e_shrinkReverse, in
    // which hits count again.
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
    // The state stays e_stand until shrinkCallBack runs, so a hit during the closing animation
    // still hurts.
    playOnce("shrink", [this] { shrinkCallBack(); });
    m_bWillShrink = false;
  } else {
    playLoop("stand");
    m_bWillShrink = true;
  }
  setShadowVisible(true);
  // With the hero in column 3, a landing in column 5 replaces the icon chosen in doAction with the
  // forced attack, and the next doAction leaves that icon in place.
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
    // The damage is already taken here. Returning skips just the flinch, so an attack, the shell
    // or a freeze keeps its animation.
    if (m_iState == e_attack || m_iState == e_shrink || isFrozen()) return;
    // A hurt while leaving the shell replaces "shrinkReverse": that round's move is lost.
    playOnce("hurt", [this] { hurtCallBack(); });
    m_iState = e_hurt;
    return;
  }
  die();
}
