/*
 * Adds a breakable shield and its own jump lengths to the jumping monster. A weapon hit goes to
 * dealCollisionWithWeapon, which either lets the shield absorb it or passes it to hurt. The frame
 * the "shieldWhole" animation has reached decides what a follow-up hit does, and hurtCallBack
 * removes the shield when that animation ends.
 */
#include "enemies/XingTianMonster.h"

#include "common/TileMapManager.h"
#include "enemies/MonsterContract.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/Timeline.h"

ASSET_CONTRACT(xingTianMonster) {
  declareMonsterLook(c, XingTianMonster::s_def.file, JumpMonster::kAnimations)
      .node("body/xinBody/hand11/hand13/dun")
      .animation("shieldWhole")
      .animation("shield");
}

const JumpMonsterDef XingTianMonster::s_def = {
    .file = "Enemy/xingtian/xingtian.csb",
    .bodySize = {30, 60},
    .scale = 0.6f,
    .hp = 300,
    .actionBarY = 0,
    .shadowScale = 0.6f,
    .shadowOffset = {0, -15},
    .jumpHeight = 30,
    .failEffectAt = {20, 50},
    .deathSound = 106,
    .attackSound = 81,
    .voiceSound = 82,
};

XingTianMonster* XingTianMonster::create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos) {
  return eng::createWith(&XingTianMonster::initGuard, pos, value, heroPos);
}

bool XingTianMonster::initGuard(const eng::Vec2& pos, float value, const eng::Vec2& heroPos) {
  if (!initMonster(s_def, pos, value, heroPos)) return false;
  m_pShield = m_pLookNode->getChildByPath("body/xinBody/hand11/hand13/dun");
  m_shieldSound.Init(84, true);
  m_hurtSound.Init(80, true);
  m_secondDeathSound.Init(83, true);
  return true;
}

// Distances 3 and 4 have fixed steps. For a longer one it tries 3 columns to the left, then 4 and
// so on, until a column has a place to land; with d = 10 and nothing found in steps 3 to 9 it
// returns 10.
int XingTianMonster::jumpStep(int column, int d) const {
  if (d == 3) return 1;
  if (d == 4) return 2;
  int i = 3;
  while (i < d && TileMapManager::getInstance()->searchNextPos(float(column - i)) < 0) ++i;
  return i;
}

void XingTianMonster::dealCollisionWithWeapon(int attack, eng::PhysicsBody*, float factor, CollisionObjectKind) {
  if (attack <= 0 || !m_bAlive) return;
  if (!shieldUp()) {
    hurt(attack, factor);
    return;
  }
  // The first hit on the shield does no damage; it only starts the block.
  if (m_iState != e_hurt) {
    m_shieldSound.Play();
    playOnce("shieldWhole", [this] { hurtCallBack(); });
    m_iState = e_hurt;
    return;
  }
  // "shieldWhole" is running: inside its block frames the shield holds again.
  const eng::AnimationInfo block = m_pCurTimeline->getAnimationInfo("shield");
  const int frame = m_pCurTimeline->getCurrentFrame();
  // If the block covers frames 10 to 20, a hit at frame 15 restarts the animation without damage,
  // while one at frame 25 removes the shield and hurts.
  if (frame >= block.startIndex && frame <= block.endIndex) {
    playOnce("shieldWhole", [this] { hurtCallBack(); });
    return;
  }
  m_pShield->setVisible(false);
  hurt(attack, factor);
}

void XingTianMonster::hurtCallBack() {
  // A block that runs to its end costs the shield too, even without a second hit.
  if (m_pShield) m_pShield->setVisible(false);
  JumpMonster::hurtCallBack();
}

void XingTianMonster::hurt(int attack, float factor) { takeDamage(attack, factor); }

void XingTianMonster::playDeathSounds() {
  m_deathSound.Play();
  m_secondDeathSound.Play();
}
