/*
 * Runs a monster that alternates between throwing a shard and blinking to another place. doAction
 * starts one of the two and flips m_bWillAttack; animations drive the rest, with a frame event
 * that launches the shard and end callbacks that lead from disAppear through blinkPos and appear
 * back to standing. m_iState tells dealCollisionWithWeapon what is under way, since a blinking
 * ghost takes no damage and an attacking one is not interrupted by a hit it survives.
 */
#include "enemies/GhostMonster.h"

#include <algorithm>
#include <cmath>

#include "app/GlobalOperationsManager.h"
#include "common/TileMapManager.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "enemies/RangedWeaponsManager.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "enemies/MonsterContract.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

ASSET_CONTRACT(ghostMonster) {
  declareMonsterLook(c, GhostMonster::kFile, {"stand", "hurt", "disAppear", "appear"}).node(GhostMonster::kLaunchNode);
}

namespace {
const eng::Size kBodySize(30, 60);
constexpr float kScale = 0.7f;
constexpr int kHP = 250;
constexpr float kFloat = 20;  // the body hangs this much above the look's feet
}  // namespace

GhostMonster* GhostMonster::create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos) {
  return eng::createWith(&GhostMonster::initGhost, pos, value, heroPos);
}

bool GhostMonster::initGhost(const eng::Vec2& pos, float value, const eng::Vec2& heroPos) {
  if (!loadLook(kFile, kScale, pos)) return false;
  m_attackSound.Init(85, true);
  m_dieVoiceSound.Init(86, true);
  m_moveSound.Init(87, true);
  m_deathSound.Init(51, true);
  if (!EnemyBase::init(kBodySize, heroPos, value, m_pLookNode, true, false)) return false;
  setName("ghost");  // its fire and ice effects sit higher
  // Added to the offset the body already has, so this comes after EnemyBase::init.
  if (m_pPhysicsBody) m_pPhysicsBody->setPositionOffset(m_pPhysicsBody->getPositionOffset() + eng::Vec2(0, kFloat));
  const float column = TileMapManager::getInstance()->tileCoordForPosition(heroPos).x;
  // Clamped before the cast, because converting a float outside the range of int is undefined; a
  // NaN becomes 0. The column is where the hero stood when the ghost was made, and blinkPos works
  // from it.
  m_iHeroColumn = std::isfinite(column) ? int(std::clamp(column, -10000.f, 10000.f)) : 0;
  m_pLaunchNode = m_pLookNode->getChildByPath(kLaunchNode);
  if (!m_pLaunchNode) eng::logWarn("%s: no %s, shards start at the look", kFile, kLaunchNode);
  m_pCurTimeline->setFrameEventCallFunc([this](const std::string& name) { onFrameEvent(name); });
  m_iMaxHP = m_iHP = kHP;
  m_iResistance = 0;
  addProgressBar(m_pLookNode, EnemyHpBar::e_monsterHp);
  addActionBar(m_pLookNode, 1.0f, EnemyHpBar::e_monsterHp);
  initShadow(m_pLookNode, 0.4f, eng::Vec2(0, -15));
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionAttack);
  m_iState = e_standing;
  return true;
}

void GhostMonster::backToStand() {
  playLoop("stand");
  m_iState = e_standing;
  // playLoop has just started the stand animation, so a frozen ghost has to be paused again.
  if (isFrozen()) pauseCurrentAction();
}

eng::Vec2 GhostMonster::launchPoint() const {
  if (m_pLaunchNode) return m_pLaunchNode->convertToWorldSpace(m_pLaunchNode->getAnchorPointInPoints());
  return m_pLookNode->getWorldPosition() + eng::Vec2(0, kBodySize.height);
}

// ---------------------------------------------------------------- the round

void GhostMonster::doAction() {
  if (!m_pPhysicsBody) return;
  if (m_bWillAttack) {
    attackHero();
    // The bar announces the next round, not this one: after a throw comes a blink.
    if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionWait);
  } else {
    disAppear();
    if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionAttack);
  }
  m_bWillAttack = !m_bWillAttack;
}

void GhostMonster::attackHero() {
  m_attackSound.Play();
  // No shard leaves yet; it is launched when the animation reaches its "attack" event, through
  // onFrameEvent.
  playOnce("attack", [this] { backToStand(); });
  m_iState = e_attacking;
}

void GhostMonster::onFrameEvent(const std::string& eventName) {
  if (eventName == "attack") rangedWeaponsAttack();
}

void GhostMonster::rangedWeaponsAttack() {
  // Aims 10 above the hero's position; GhostMonsterWeapon adds 50 more to the target it is given.
  RangedWeaponsManager::getInstance()->createWeapon(m_iATK, launchPoint(), eng::Vec2(m_heroPos.x, m_heroPos.y + 10),
                                                    e_ghostWeapon, 0, 0);
}

void GhostMonster::disAppear() {
  m_moveSound.Play();
  // Stays set through blinkPos and appear until backToStand, so the ghost cannot be hurt during
  // the whole blink.
  m_iState = e_blinking;
  playOnce("disAppear", [this] { blinkPos(); });
}

void GhostMonster::blinkPos() {
  TileMapManager* tiles = TileMapManager::getInstance();
  eng::TMXTiledMap* map = tiles->getTiledMap();
  eng::Vec2 tile;
  // The search is bounded by the stored column plus 8 and the map's width: a hero who stood in
  // column 5 gives 13.
  if (map && tiles->searchRandomPos(m_iHeroColumn + 8, int(map->getMapSize().width), tile)) {
    const eng::Vec2 centre = tiles->positionForTileCoord(tile);
    m_pLookNode->setPosition(centre.x, centre.y - 16);
  }
  // Called even when no tile was found: the ghost then reappears where it was instead of staying
  // in e_blinking.
  appear();
}

void GhostMonster::appear() {
  playOnce("appear", [this] { backToStand(); });
}

// ---------------------------------------------------------------- damage and death

void GhostMonster::dealCollisionWithWeapon(int attack, eng::PhysicsBody*, float factor, CollisionObjectKind) {
  if (attack <= 0 || !m_bAlive) return;
  if (m_iState == e_blinking) return;  // not there to be hit
  subHP(damageOf(attack, factor));
  if (m_iHP > 0) {
    // The damage counts but the animation is left alone, so a throw under way can still reach its
    // frame event.
    if (m_iState == e_attacking || isFrozen()) return;
    playOnce("hurt", [this] { backToStand(); });
    m_iState = e_hurt;
    if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionNone);
    // Makes the next round a blink, even if a throw was due.
    m_bWillAttack = false;
    return;
  }
  // A fatal hit gets here during an attack or a freeze too, as the early return above is for
  // survivors.
  eng::logInfo("ghost: dies");
  m_deathSound.Play();
  m_dieVoiceSound.Play();
  hideDeadLook();
  m_iState = e_dead;
  curEnemyDead();
}
