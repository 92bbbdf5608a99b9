#pragma once
// The battle scene: one scene with a physics world that holds the battle
// layer. A singleton while it exists; the static pointer clears when it goes.
#include "common/GameKinds.h"
#include "engine/scene/Scene.h"

class MainScreenLogic;

class GameManager : public eng::Scene {
 public:
  static GameManager* getInstance();
  static GameManager* m_pGameManagerScene;
  ~GameManager() override;
  bool init() override;

  void creatMainScene(LevelKind area, int levelCount, int level);
  MainScreenLogic* getMainScreenLogic() const { return m_pMainScreenLogic; }
  void physicsDebug(bool on);
  // Every battle scene made from now on draws its physics bodies over the
  // picture (a development switch: `velmora --debug-bodies`).
  static void setDebugBodies(bool on) { s_bDebugBodies = on; }
  static bool s_bDebugBodies;

 private:
  MainScreenLogic* m_pMainScreenLogic = nullptr;  // a child
};
