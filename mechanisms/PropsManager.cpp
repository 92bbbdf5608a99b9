/*
 * Passes each request on to two sub-managers, one per kind of pick-up, which are children of this
 * node and hold the places, timers and pick-ups themselves. propsGenerate must run before
 * randomlyGeneratedPropsStart, because a sub-manager without places starts no timer. After
 * clearCurProps the places have to be read again before another start has an effect.
 */
#include "mechanisms/PropsManager.h"

#include "common/TileMapManager.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "mechanisms/SubPropsManager.h"

bool PropsManager::init() {
  if (!Node::init()) return false;
  m_pGrass = SubPropsManager::create(e_bleedingGrass);
  m_pRune = SubPropsManager::create(e_swordFu);
  addChild(m_pGrass);
  addChild(m_pRune);
  return true;
}

void PropsManager::propsGenerate() {
  eng::TMXTiledMap* map = TileMapManager::getInstance()->getTiledMap();
  eng::TMXObjectGroup* group = map ? map->getObjectGroup("propsPos") : nullptr;
  if (!group) return;
  m_pGrass->addRandomlyPosVec(group);
  m_pRune->addRandomlyPosVec(group);
}

void PropsManager::randomlyGeneratedPropsStart() {
  m_pGrass->randomlyGeneratedPropsStart();
  m_pRune->randomlyGeneratedPropsStart();
}

void PropsManager::clearCurProps() {
  m_pGrass->clearCurProps();
  m_pRune->clearCurProps();
}

SubPropsManager* PropsManager::getSubManager(PropsKind kind) const {
  // A kind other than these two gives null, which searchCollisionProps turns into "no pick-up" and
  // dealCollisionHappen into no action.
  return kind == e_bleedingGrass ? m_pGrass : kind == e_swordFu ? m_pRune : nullptr;
}

PropsBase* PropsManager::searchCollisionProps(eng::PhysicsBody* body, PropsKind kind) const {
  SubPropsManager* s = getSubManager(kind);
  return s ? s->searchCollisionProps(body) : nullptr;
}

void PropsManager::dealCollisionHappen(PropsBase* props, PropsKind kind) {
  if (SubPropsManager* s = getSubManager(kind)) s->dealCollisionHappen(props);
}
