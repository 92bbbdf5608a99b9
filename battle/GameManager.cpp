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

bool GameManager::s_bDebugBodies = false;

GameManager::~GameManager() {
  if (m_pGameManagerScene == this) m_pGameManagerScene = nullptr;
  if (m_pMainScreenLogic) MainScreenQueries::uninstall(m_pMainScreenLogic);
}

bool GameManager::init() {
  if (!Scene::init()) return false;
  setName("GameManager");
  // The world keeps the defaults the game relies on: gravity (0, -98), one step a frame.
  eng::PhysicsWorld::create(this);
  if (s_bDebugBodies) physicsDebug(true);
  return true;
}

void GameManager::creatMainScene(LevelKind area, int levelCount, int level) {
  if (m_pMainScreenLogic) MainScreenQueries::uninstall(m_pMainScreenLogic);
  m_pMainScreenLogic = MainScreenLogic::create(area, levelCount, level);
  if (!m_pMainScreenLogic) return;
  addChild(m_pMainScreenLogic);
  // The enemies reach the battle layer through its queries while it is this scene's.
  MainScreenQueries::install(m_pMainScreenLogic);
}

void GameManager::physicsDebug(bool on) {
  if (auto* w = getPhysicsWorld<eng::PhysicsWorld>()) w->setDebugDraw(on);
}
