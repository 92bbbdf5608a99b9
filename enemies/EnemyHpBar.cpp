/*
 * Lays out a health bar as a row of segments under one holder node, which alone is shrunk or
 * mirrored, and drains the segment list from its back as damage arrives.
 */
#include "enemies/EnemyHpBar.h"

#include "enemies/HpBarGap.h"
#include "engine/graphics/Sprite.h"
#include "engine/studio/AssetContract.h"

ASSET_CONTRACT(hpBar) {
  c.file("CustomResource/Enemy/Hp.png");
  c.file("CustomResource/Enemy/BossHp.png");
  c.file("CustomResource/Enemy/bottom.png");
}

EnemyHpBar* EnemyHpBar::create(int maxHP, int type, const std::string&) {
  return eng::createAndInit<EnemyHpBar>(maxHP, type);
}

bool EnemyHpBar::init(int maxHP, int type) {
  if (!Node::init()) return false;
  m_pHolder = eng::Node::create();
  addChild(m_pHolder);

  // A remainder below one segment is not drawn.
  const int n = maxHP > 0 ? maxHP / HpBarGap::segmentValue(type) : 0;
  // With 230 points at 50 a segment, n is 4 and the width 88, so the segments start at -44, -22, 0
  // and 22.
  m_iHpWidth = n * kGapPitch;
  for (int i = 0; i < n; ++i) {
    HpBarGap* gap = HpBarGap::create(type, 0);
    gap->setPosition(-float(m_iHpWidth) * 0.5f + float(kGapPitch * i), 0);
    m_pHolder->addChild(gap, 10);
    m_vecGaps.push_back(gap);
  }

  m_pBottom = eng::Sprite::create("CustomResource/Enemy/bottom.png");
  m_pBottom->setColor(eng::Color3B(0, 0, 0));
  if (type == e_bossHp) {
    m_pBottom->setScale(float(m_iHpWidth) / 2 + 7, 8);
    m_pBottom->setPosition(0, -3);
  } else {
    m_pBottom->setScale(float(m_iHpWidth) / 2 + 3, 5);
    m_pBottom->setPosition(0, -2);
  }
  m_pHolder->addChild(m_pBottom);

  // The holder shrinks segments and backing together, so both are laid out at full width first: 88
  // becomes 80 through a scale of about 0.91.
  if (m_iHpWidth > kMaxWidth) {
    m_pHolder->setScaleX(float(kMaxWidth) / float(m_iHpWidth));
    m_iHpWidth = kMaxWidth;
  }
  if (type != e_heroHp) m_pHolder->setScaleX(-m_pHolder->getScaleX());
  return true;
}

void EnemyHpBar::subValue(int damage) {
  int rest = damage;
  float delay = 0;
  while (!m_vecGaps.empty()) {
    // A segment that returns a rest below 1 stays in the list, so the next hit starts on it;
    // damage left after the last segment is dropped.
    rest = m_vecGaps.back()->subValue(rest, delay);
    if (rest < 1 || damage < 1) break;
    m_vecGaps.pop_back();
    delay += 0.05f;
  }
}
