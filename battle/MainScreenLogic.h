#pragma once
// The battle layer: assembles the level's layers on first entry, owns the
// contact listener, and turns touches into aiming, launching and steering.
#include "audio/SoundEvent.h"
#include "battle/MainScreenTouchLayer.h"
#include "common/GameKinds.h"
#include "common/MainScreenQueries.h"
#include "engine/scene/Scene.h"

namespace eng {
class EventListenerPhysicsContact;
}
class MainScreenPictures;

class MainScreenLogic : public eng::Layer, public MainScreenTouchListener, public MainScreenQueries {
 public:
  static eng::Scene* createScene(LevelKind area, int levelCount, int level);
  static MainScreenLogic* create(LevelKind area, int levelCount, int level);
  static int m_curLayerstate;
  ~MainScreenLogic() override;

  void onEnter() override;
  void enterInit();
  void initCollision();

  // The queries the enemies ask while the battle runs (MainScreenQueries).
  eng::Vec2 getHeroPos() const override;
  eng::Vec2 getSoulContainerPos() const override;
  eng::Vec2 getElevatorPos() const override;
  int getElevatorLevel() const override;
  int getCurEnemyNum() const override;
  void addElevatorCoordinateOb(eng::Node* node) override;
  void removeElevatorCoordinateOb(eng::Node* node) override;
  void stopAllTarget();

  void onTouchesBegan(const std::vector<moveVec2>& touches) override;
  void onTouchesMoved(const std::vector<moveVec2>& touches) override;
  void onTouchesEnded(const std::vector<moveVec2>& touches) override;

  MainScreenTouchLayer* getTouchLayer() const { return m_pTouchLayer; }
  MainScreenPictures* getWorldLayer() const { return m_pWorldLayer; }
  // Tests put a watched world layer in place before the first entry.
  void setWorldLayerForTest(MainScreenPictures* world);

 protected:
  bool initWithLevel(LevelKind area, int levelCount, int level);

 private:
  void steer(const moveVec2& r);

  LevelKind m_eArea = e_village;
  int m_iLevelCount = 1;
  int m_iLevel = 1;
  bool m_bFirstEntry = true;
  MainScreenTouchLayer* m_pTouchLayer = nullptr;
  MainScreenPictures* m_pWorldLayer = nullptr;
  bool m_bAiming = false;
  bool m_bNoQiTouch = false;
  eng::EventListenerPhysicsContact* m_pContactListener = nullptr;
  SoundEvent m_noQiSound{1};  // 114: not enough sword qi
};
