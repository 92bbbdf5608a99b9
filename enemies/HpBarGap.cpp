/*
 * Shows and drains one segment of a health bar. A segment starts full; subValue takes damage from
 * it and hands the surplus back so that the caller can feed the next segment, and the hit that
 * empties it hides the bar and lets the prepared pop picture play. The boss segment size is one
 * shared static value, so it has to be set before boss segments are made.
 */
#include "enemies/HpBarGap.h"

#include "engine/actions/Actions.h"
#include "engine/graphics/Sprite.h"
#include "engine/ui/LoadingBar.h"

int HpBarGap::s_bossHpGapValueMark = HpBarGap::s_townBossHpGapValue;

int HpBarGap::segmentValue(int type) {
  if (type != EnemyHpBar::e_bossHp) return 50;
  // A boss that never set its value must not leave a zero segment behind.
  return s_bossHpGapValueMark > 0 ? s_bossHpGapValueMark : s_townBossHpGapValue;
}

const char* HpBarGap::imageFor(int type) {
  return type == EnemyHpBar::e_bossHp ? "CustomResource/Enemy/BossHp.png" : "CustomResource/Enemy/Hp.png";
}

HpBarGap* HpBarGap::create(int type, int) { return eng::createAndInit<HpBarGap>(type); }

bool HpBarGap::init(int type) {
  if (!Node::init()) return false;
  m_eType = type;
  m_iRemainValue = segmentValue(type);
  m_pBar = eng::ui::LoadingBar::create(imageFor(type), 100);
  m_pBar->setDirection(eng::ui::LoadingBar::Direction::LEFT);
  m_pBar->setAnchorPoint(eng::Vec2(0, 0.5f));
  addChild(m_pBar);
  m_pPop = makePop(type);
  return true;
}

int HpBarGap::subValue(int damage, float delay) {
  if (m_iRemainValue < 1) return damage;
  // With 20 points left, damage of 35 leaves -15 here and the last line returns 15 as surplus. The
  // value then stays below 1, so later calls give back their whole damage.
  m_iRemainValue -= damage;
  if (m_iRemainValue > 0) {
    m_pBar->setPercent(float(m_iRemainValue) / float(segmentValue(m_eType)) * 100.f);
    return 0;
  }
  playDispearAni(delay);
  m_pBar->setVisible(false);
  return -m_iRemainValue;
}

eng::Sprite* HpBarGap::makePop(int type) {
  eng::Sprite* pop = eng::Sprite::create(imageFor(type));
  pop->setAnchorPoint(eng::Vec2(0, 0.5f));
  return pop;
}

void HpBarGap::playDispearAni(float delay) {
  // The first pop takes the picture made in init; a further call finds the pointer empty and
  // builds a new one.
  eng::RefPtr<eng::Sprite> made = std::move(m_pPop);
  eng::Sprite* pop = made ? made.get() : makePop(m_eType);
  addChild(pop);
  pop->runAction(eng::Sequence::create(
      {eng::DelayTime::create(delay),
       eng::Spawn::create({eng::ScaleTo::create(0.3f, 3), eng::MoveBy::create(0.3f, eng::Vec2(0, 15)),
                           eng::FadeOut::create(0.3f)}),
       eng::RemoveSelf::create()}));
}
