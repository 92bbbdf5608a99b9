/*
 * Runs the thrower by rounds: doAction alternates between a throw and a walk to one of three x
 * positions found once at creation, and m_bWillAttack holds which comes next. A throw only starts
 * an animation; the jar is made when the timeline reports its attack event, so the hero's position
 * is read at that moment and not when the round began. Walks, throws and flinches all end in
 * stand(), which restores the idle loop and state. The look must be loaded before the bars, shadow
 * and patrol search, which all use its node.
 */
#include "enemies/NoHandMonster.h"

#include "app/GlobalOperationsManager.h"
#include "common/GameNotifications.h"
#include "common/TileMapManager.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemyHpBar.h"
#include "enemies/RangedWeaponsManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/physics/PhysicsBody.h"
#include "enemies/MonsterContract.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

ASSET_CONTRACT(noHandMonster) {
  for (const char* file : {NoHandMonster::kFile, NoHandMonster::kIceFile})
    declareMonsterLook(c, file, {"stand", "move", "hurt"}).node(NoHandMonster::kLaunchNode);
}

namespace {
const eng::Size kBodySize(30, 60);
constexpr float kScale = 0.55f;
constexpr int kHP = 250;
}  // namespace

NoHandMonster* NoHandMonster::create(const eng::Vec2& pos, float value, const eng::Vec2& heroPos,
                                     const std::string& variant) {
  return eng::createWith(&NoHandMonster::initThrower, pos, value, heroPos, variant);
}

bool NoHandMonster::initThrower(const eng::Vec2& pos, float value, const eng::Vec2& heroPos,
                                const std::string& variant) {
  // Every variant other than "ice" gives the ordinary thrower.
  const bool ice = variant == "ice";
  const char* file = ice ? kIceFile : kFile;
  if (!loadLook(file, kScale, pos)) return false;
  m_voiceSound.Init(43, true);
  m_skillSound.Init(44, true);
  m_deathSound.Init(51, true);
  if (!EnemyBase::init(kBodySize, heroPos, value, m_pLookNode, true, false)) return false;
  // The name is the only record of the variant: rangedWeaponsAttack compares it to pick the
  // projectile, so renaming this node changes what it throws.
  if (ice) setName("ice");
  m_pLaunchNode = m_pLookNode->getChildByPath(kLaunchNode);
  if (!m_pLaunchNode) eng::logWarn("%s: no %s, jars start at the look", file, kLaunchNode);
  m_pCurTimeline->setFrameEventCallFunc([this](const std::string& name) { onFrameEvent(name); });
  m_iMaxHP = m_iHP = kHP;
  m_iResistance = 0;
  addProgressBar(m_pLookNode, EnemyHpBar::e_monsterHp);
  addActionBar(m_pLookNode, 0, EnemyHpBar::e_monsterHp);
  initShadow(m_pLookNode, 0.4f, eng::Vec2(0, -15));
  // m_bWillAttack starts true, so the first round is a throw and the bar has to announce it from
  // the start.
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionAttack);
  m_iState = e_standing;
  searchLeftAndRightBoundry();
  return true;
}

// ---------------------------------------------------------------- helpers

eng::Vec2 NoHandMonster::launchPoint() const {
  if (m_pLaunchNode) return m_pLaunchNode->convertToWorldSpace(m_pLaunchNode->getAnchorPointInPoints());
  // Without a launch node the jar starts 60 units above the look's origin.
  return m_pLookNode->getWorldPosition() + eng::Vec2(0, kBodySize.height);
}

// ---------------------------------------------------------------- the patrol

void NoHandMonster::searchLeftAndRightBoundry() {
  const float x = m_pLookNode->getPositionX();
  // All three slots start at its own x, so a side without suitable ground makes it pace on the
  // spot there instead of walking off.
  m_fPatrolX[0] = m_fPatrolX[1] = m_fPatrolX[2] = x;
  m_iPatrolIndex = 1;
  // An even draw; true heads for slot 0, the +x side, first.
  m_bDirection = 2 * eng::Random::rand01() > 1;
  searchMovePosX(true);
  searchMovePosX(false);
}

void NoHandMonster::searchMovePosX(bool positive) {
  TileMapManager* tiles = TileMapManager::getInstance();
  eng::TMXTiledMap* map = tiles->getTiledMap();
  if (!map) return;
  const eng::Size tile = map->getTileSize();
  const eng::Size visible = eng::Director::instance().getVisibleSize();
  const eng::Vec2 s(m_pLookNode->getPositionX(), m_pLookNode->getPositionY() + tile.height * 0.25f);
  const int row = int(tiles->tileCoordForPosition(s).y);
  // With tiles 64 wide and the monster at x 300, the +x side probes 364 and then 428. A later
  // match overwrites a nearer one, and a column without a match does not end the search.
  for (int n = 1; n <= 2; ++n) {
    const eng::Vec2 p(s.x + (positive ? 1.f : -1.f) * float(n) * tile.width, s.y);
    // Leaving the visible area ends this side but keeps the bound a nearer probe has found.
    if (p.x < 0 || p.y < 0 || p.x >= visible.width || p.y >= visible.height) return;
    std::vector<eng::Vec2> drops;
    tiles->searchMultiDropPos(p, drops, false);
    // Only a drop exactly one row past the monster's own counts, so ground on a higher or lower
    // level is ignored.
    for (const eng::Vec2& d : drops)
      if (int(d.y) == row + 1) {
        m_fPatrolX[positive ? 0 : 2] = p.x;
        break;
      }
  }
}

// ---------------------------------------------------------------- the round

void NoHandMonster::doAction() {
  if (m_bWillAttack) {
    m_voiceSound.Play();
    m_skillSound.Play();
    m_bWillAttack = false;
    attackHero();
    if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionWait);
  } else {
    m_bWillAttack = true;
    move();
    if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionAttack);
  }
}

void NoHandMonster::move() {
  m_iState = e_moving;
  playLoop("move");
  // The index bounces between the ends: from 1 with the flag false it goes 2, 1, 0, 1, 2. At an
  // end it steps back to 1 and turns the flag in the same round, so it never leaves 0 to 2.
  if (m_bDirection) {
    if (m_iPatrolIndex - 1 < 0) {
      m_iPatrolIndex = 1;
      m_bDirection = false;
    } else {
      --m_iPatrolIndex;
    }
  } else if (m_iPatrolIndex + 1 > 2) {
    m_iPatrolIndex = 1;
    m_bDirection = true;
  } else {
    ++m_iPatrolIndex;
  }
  // A walk left from an earlier round would compete for the position and call stand() in the
  // middle of this one.
  m_pLookNode->stopActionByTag(kMoveTag);
  // The time is fixed, so a farther bound is walked faster. The y is kept as it is.
  eng::Action* walk = eng::Sequence::create(
      {eng::MoveTo::create(kMoveTime, eng::Vec2(m_fPatrolX[m_iPatrolIndex], m_pLookNode->getPositionY())),
       eng::CallFunc::create([this] { stand(); })});
  walk->setTag(kMoveTag);
  m_pLookNode->runAction(walk);
}

void NoHandMonster::stand() {
  playLoop("stand");
  m_iState = e_standing;
  // A walk or animation can end during a freeze; the idle loop just started has to be held again.
  if (isFrozen()) pauseCurrentAction();
}

void NoHandMonster::attackHero() {
  playOnce("attack", [this] { stand(); });
  m_iState = e_attacking;
  // The help page on the shield of the heavy sword qi becomes showable.
  eng::NotificationCenter::instance().postNotification(GameNotifications::showHelp,
                                                       eng::StringObject::create("lightHeavy"));
}

void NoHandMonster::onFrameEvent(const std::string& eventName) {
  if (eventName == "attack") rangedWeaponsAttack();
}

void NoHandMonster::rangedWeaponsAttack() {
  // Aims 50 units above the hero's position.
  const eng::Vec2 target(m_heroPos.x, m_heroPos.y + 50);
  RangedWeaponsManager::getInstance()->createWeapon(m_iATK, launchPoint(), target,
                                                    getName() == "ice" ? e_noHandIceWeapon : e_noHandWeapon, 0, 0);
}

// ---------------------------------------------------------------- damage and death

void NoHandMonster::dealCollisionWithWeapon(int attack, eng::PhysicsBody*, float factor, CollisionObjectKind) {
  if (attack <= 0 || !m_bAlive) return;
  subHP(damageOf(attack, factor));
  if (m_iHP > 0) {
    // A hit while walking or throwing does not break the animation, so a jar already being thrown
    // still leaves the hand.
    if (m_iState == e_hurt || m_iState == e_dead || m_iState == e_standing) {
      // A frozen thrower neither flinches nor loses its next throw.
      if (isFrozen()) return;
      playOnce("hurt", [this] { stand(); });
      m_iState = e_hurt;
    }
    // The throw announced for the next round is cancelled: it moves instead.
    if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionNone);
    // The next doAction therefore walks and sets the flag again, which puts the throw off to the
    // round after.
    m_bWillAttack = false;
    return;
  }
  eng::logInfo("%s: dies", m_pLookNode->getName().c_str());
  m_deathSound.Play();
  hideDeadLook();
  // The walk ends in stand(), which would turn the dead state back into standing.
  stopWalking(kMoveTag);
  m_iState = e_dead;
  curEnemyDead();
}
