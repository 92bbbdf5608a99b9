#include "swords/AdvancedHeavySword.h"

#include "common/TileMapManager.h"
#include "engine/graphics/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

AdvancedHeavySword* AdvancedHeavySword::create(const eng::Vec2& pos, SwordPropertyKind propertyKind,
                                               eng::Node* burstParent) {
  return eng::createAndInit<AdvancedHeavySword>(pos, propertyKind, burstParent);
}

bool AdvancedHeavySword::init(const eng::Vec2& pos, SwordPropertyKind propertyKind, eng::Node* burstParent) {
  m_basePos = pos;
  if (!shotSword(burstParent)) return false;
  m_soundEvent.Init(6, false);
  setName(kName);
  setSwordPropertyKind(propertyKind, 0);
  return true;
}

namespace {

eng::Size tileSize() {
  const TileMapManager* maps = TileMapManager::m_pTileMapManager;
  if (maps && maps->getTiledMap()) return maps->getTiledMap()->getTileSize();
  return {32, 32};  // the size of every map's tiles
}

}  // namespace

bool AdvancedHeavySword::shotSword(eng::Node* burstParent) {
  // The visible blade is the attack animation; the picture only carries the body.
  m_pSprite = eng::Sprite::create();
  const eng::Vec2 p = m_basePos;
  const eng::Size t = tileSize();
  const float w = m_swordSize.width * m_fScale, h = m_swordSize.height * m_fScale;
  attackAni({p.x, p.y + t.height * 0.5f}, m_fScale);
  if (!SwordBase::init({.pos = {p.x - w * 0.25f, p.y + t.height * 0.5f + h * 0.5f},
                        .size = {w, h},
                        .angularDamping = 3,
                        .maxSpeed = 0,  // pinned: the blade cannot move
                        .mass = -20,
                        .hasRearBody = false}))
    return false;
  setInteractionBitmask(e_swordMask, e_swordRearMask, e_noInteractionMask);
  m_iATK = 100;
  m_iCost = 100;
  m_iLifeTime = 100;
  // The enchantment bursts (two ice bursts facing each way, or one rising fire
  // burst, at (p.x, p.y + tile height) at z -1 of `burstParent`) come with the
  // burst classes; until then an enchanted blade leaves none.
  (void)burstParent;
  return true;
}

void AdvancedHeavySword::attackAni(const eng::Vec2& pos, float scale) {
  m_pAttackNode = eng::StudioLoader::createNode(kAttackAni);
  m_pAttackTimeline = eng::StudioLoader::createTimeline(kAttackAni);
  m_pAttackNode->runAction(m_pAttackTimeline);
  m_pAttackNode->setScale(scale);
  m_pAttackNode->setPosition(pos);
  addChild(m_pAttackNode, 5);
  m_pAttackTimeline->play("attack", false);
}
