#include "battle/GameManager.h"

#include "battle/MainScreenLogic.h"
#include "engine/physics/PhysicsWorld.h"

GameManager* GameManager::m_pGameManagerScene = nullptr;

GameManager* GameManager::getInstance() {
  if (!m_pGameManagerScene) {
    auto* g = new GameManager();
    if (!g->init()) {
      delete g;
      return nullptr;
    }
    g->autorelease();
    m_pGameManagerScene = g;
  }
  return m_pGameManagerScene;
}

GameManager::~GameManager() {
  if (m_pGameManagerScene == this) m_pGameManagerScene = nullptr;
}

bool GameManager::init() {
  if (!Scene::init()) return false;
  setName("GameManager");
  // The world keeps the defaults the game relies on: gravity (0, -98), one step a frame.
  eng::PhysicsWorld::create(this);
  return true;
}

void GameManager::creatMainScene(LevelKind area, int levelCount, int level) {
  m_pMainScreenLogic = MainScreenLogic::create(area, levelCount, level);
  if (m_pMainScreenLogic) addChild(m_pMainScreenLogic);
}

void GameManager::physicsDebug(bool on) {
  if (auto* w = getPhysicsWorld<eng::PhysicsWorld>()) w->setDebugDraw(on);
}
