/*
 * Runs a summoning boss part, which charges in one round and sends out a soul in a later one.
 * doAction picks the step from m_iState, and attackHero calls summonRandomEnemy, which draws a
 * type, asks summonTarget for a spot and launches two souls towards it. The column range is worked
 * out once at creation and read by every later search. Animation callbacks bring the part back to
 * stand() after an attack or a hit.
 */
#include "enemies/SummonModel.h"

#include <cmath>
#include <cstdio>

#include "app/GlobalOperationsManager.h"
#include "common/TileMapManager.h"
#include "enemies/ActionBar.h"
#include "enemies/EnemySoul.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/studio/Timeline.h"

namespace {

// Scales by 2^-31, so a non-negative 31-bit draw lands in [0, 1); a draw of 2^30 gives 0.5.
double uniform() { return double(eng::Random::randInt()) * std::ldexp(1.0, -31); }

// These types are placed on the ground of a column; the others take a free cell instead.
bool walks(EnemyKind type) {
  return type == e_jumpMonster || type == e_xingTianMonster || type == e_adJumpMonster;
}

}  // namespace

SummonModel* SummonModel::create(eng::Node* modelNode, const eng::Vec2& heroPos, const SummonModelDef& def) {
  return eng::createWith(&SummonModel::initSummon, modelNode, heroPos, def);
}

bool SummonModel::initSummon(eng::Node* modelNode, const eng::Vec2& heroPos, const SummonModelDef& def) {
  if (!ModelBase::init(modelNode, heroPos, def.timelineFile, def.bodyPath, def.hp)) return false;
  addProgressBar(m_pHurtHolder, 1);
  addActionBar(m_pHurtHolder, 0, 1);
  TileMapManager* tiles = TileMapManager::getInstance();
  if (eng::TMXTiledMap* map = tiles->getTiledMap()) {
    // With the hero in column 5 and a map 100 columns wide, the range is 15 to 90. It does not
    // follow the hero afterwards.
    m_iFirstColumn = int(std::floor(tiles->tileCoordForPosition(heroPos).x + kColumnsOff));
    m_iLastColumn = int(std::floor(map->getMapSize().width - kColumnsOff));
  }
  m_types = def.types;
  if (m_types.empty()) eng::logWarn("summon part: nothing to summon; it only stands");
  stand();
  return true;
}

void SummonModel::setHurtSound(int hurt) {
  if (hurt > 0) m_hurtSound.Init(hurt, true);
}

// ---------------------------------------------------------------- the round

void SummonModel::doAction() {
  if (isFrozen()) return;
  setChargeEnable(false);
  switch (m_iState) {
    case e_charging: attackHero(); break;
    case e_standing:
    case e_hurt:
    case e_summoning:
    case e_initial: chooseAction(); break;
    default: break;  // dead
  }
}

void SummonModel::chooseAction() {
  // The flag is false while summoning is stopped or when there is no type to draw.
  if (chargesThisRound(!m_bStopSummon && !m_types.empty())) charge();
  else stand();
}

void SummonModel::stand() {
  if (m_iState == e_standing || m_iState == e_dead) return;
  if (m_pModelTimeline) m_pModelTimeline->clearLastFrameCallFunc();
  setChargeEnable(false);
  setHurtBodyEnable(true);
  playLoop("stand");
  m_iState = e_standing;
}

void SummonModel::charge() {
  if (m_iState == e_dead) return;
  logAct("charges");
  setChargeEnable(true);
  // Set before "charge1" ends, so isCharge() is already true in the round the charge begins.
  m_iState = e_charging;
  playOnce("charge1", [this] {
    if (m_iState != e_dead) playLoop("charge2");
  });
}

void SummonModel::attackHero() {
  if (m_iState == e_dead) return;
  // The result is not used: "attack" plays even when no spot was found.
  summonRandomEnemy();
  playOnce("attack", [this] { stand(); });
  m_iState = e_summoning;
}

bool SummonModel::summonTarget(EnemyKind type, eng::Vec2& out) const {
  TileMapManager* tiles = TileMapManager::getInstance();
  eng::TMXTiledMap* map = tiles->getTiledMap();
  if (!map) return false;
  const eng::Size tile = map->getTileSize();
  if (walks(type)) {
    // With columns 15 to 90, a draw of 0.5 gives 15 + 37.5, floored to 52. The last column itself
    // is not reached, as the draw stays below 1.
    int column = int(std::floor(m_iFirstColumn + uniform() * (m_iLastColumn - m_iFirstColumn)));
    const int ground = tiles->searchNextPos(column, true);
    if (ground < 0) return false;
    // Rows count down from the top while y counts up, hence the subtraction. With 32-unit tiles,
    // 20 rows and ground at 15, column 52 gives x = 1680 and y = 160.
    out = eng::Vec2(column * tile.width + tile.width * 0.5f, (map->getMapSize().height - ground) * tile.height);
    return true;
  }
  eng::Vec2 cell;
  if (!tiles->searchRandomPos(m_iFirstColumn, m_iLastColumn, cell)) return false;
  const eng::Vec2 centre = tiles->positionForTileCoord(cell);
  // Lowers the spot 16 units below the cell's position.
  out = eng::Vec2(centre.x, centre.y - 16);
  return true;
}

bool SummonModel::summonRandomEnemy() {
  if (m_types.empty()) return false;
  // With two types, a draw of 0.7 gives 1.4, so index 1; the min keeps the index inside the list
  // whatever the rounding.
  const size_t index = std::min(m_types.size() - 1, size_t(std::floor(uniform() * double(m_types.size()))));
  const EnemyKind type = m_types[index];
  eng::Vec2 target;
  if (!summonTarget(type, target)) {
    logAct("finds no place to summon");
    return false;
  }
  char what[80];
  std::snprintf(what, sizeof what, "summons enemy type %d at (%.0f, %.0f)", int(type), target.x, target.y);
  logAct(what);
  eng::Node* screen = GlobalOperationsManager::getInstance()->getScreenCoordinateNode();
  const eng::Vec2 start = m_pChargeNode ? convertToWorldSpace(m_pChargeNode->getPosition()) : eng::Vec2();
  // Trail and summoning soul share start, target and enemy type, so they travel between the same
  // two points.
  for (EnemySoul::SoulType kind : {EnemySoul::e_trailSoul, EnemySoul::e_summonSoul}) {
    EnemySoul* soul = EnemySoul::create(start, target, kind);
    if (!soul) return false;
    soul->setEnemyType(type);
    if (screen) screen->addChild(soul, kSoulZ);
  }
  return true;
}

// ---------------------------------------------------------------- damage and death

void SummonModel::interrupt() {
  setChargeEnable(false);
  setHurtBodyEnable(false);
  playOnce("hurt", [this] { stand(); });
  // Leaving e_charging loses the charge: the next round goes through chooseAction instead of
  // attacking.
  m_iState = e_hurt;
  if (m_pActionBar) m_pActionBar->setAction(ActionBar::e_actionNone);
}

void SummonModel::die() {
  ModelBase::die();
  m_iState = e_dead;
  playDeath();
}
