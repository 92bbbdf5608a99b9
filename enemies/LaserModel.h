#pragma once
// A boss part that fires a laser: it rides between three heights (0 low,
// 1 middle, 2 top) and, when its height matches the hero's elevator level
// (low with the bottom, middle with the middle, top with the top), charges
// for 7 s and fires the next round. The beam is a box 3000 x 80 centred on
// the part's hurt holder, turned with it, that crosses the whole field; it
// breaks the hero's shield (kind 10, through the boss). Between shots the
// beam waits far above the screen at (0, 1000).
#include <string>
#include <vector>

#include "enemies/ModelBase.h"

struct LaserModelDef {
  std::string timelineFile;           // runs on the part's node
  std::string laserFile;              // the beam: node and timeline
  std::vector<std::string> bodyPath;  // node names from the part's node to its boxes
  int hp = 100;
};

class LaserModel : public ModelBase {
 public:
  enum State : int { e_standing = 0, e_moving = 1, e_charged = 2, e_firing = 3, e_dead = 5, e_initial = 6 };
  enum Level : int { e_low = 0, e_middle = 1, e_top = 2 };
  static constexpr float kChargeDelay = 7;
  static constexpr float kBeamWidth = 3000, kBeamHeight = 80;
  static constexpr float kParkY = 1000;

  static LaserModel* create(eng::Node* modelNode, const eng::Vec2& heroPos, const LaserModelDef& def);

  void doAction() override;
  void attackHero() override;
  void collectEnemyPhysicsBodys(std::vector<eng::PhysicsBody*>& out) const override;
  bool isCharge() const override { return m_iState == e_charged; }
  void forceStand() override { standActionInCurLevel(); }
  void die() override;
  void dieMarkCallBack() override;

  void chooseAction();
  void standActionInCurLevel();
  // The move from `level` towards the elevator level: the animation and the
  // new level, or "" when they are aligned.
  static std::string findNextHeightLevel(int level, int elevatorLevel, int& nextLevel);
  // The model timeline's frame events: "attackLow/Middle/Top" launch the beam.
  // Runs inside a frame event: it moves nodes and plays timelines only.
  void onFrameEvent(const std::string& name);
  // The beam's: "attackLaser" is the moment the beam can hit. Runs inside a
  // frame event of the beam's timeline: it only moves the beam's box.
  void onLaserFrameEvent(const std::string& name);
  void launchLayer();
  void goOutLayer();
  // Shows or hides the node the boss gave as the beam's warning.
  void setLayerMask(bool on);
  void setMaskNode(eng::Node* node) { m_pMaskNode = node; }
  void setSounds(int charge, int hurt);

  int getState() const { return m_iState; }
  int getLevel() const { return m_iLevel; }
  eng::Node* getLaserNode() const { return m_pLaserNode; }
  eng::Node* getLaserCollisionNode() const { return m_pLaserCollisionNode; }
  eng::PhysicsBody* getLaserBody() const { return m_pLaserBody; }
  eng::Timeline* getLaserTimeline() const { return m_pLaserTimeline.get(); }

 protected:
  void interrupt() override;

 private:
  bool initLaserModel(eng::Node* modelNode, const eng::Vec2& heroPos, const LaserModelDef& def);
  void initLaser(const std::string& laserFile);
  // The animation name for the current level: prefix + "Low"/"Middle"/"Top".
  std::string atLevel(const char* prefix) const;

  eng::Node* m_pLaserNode = nullptr;           // a child
  eng::Node* m_pLaserCollisionNode = nullptr;  // a child, carries the beam box
  eng::PhysicsBody* m_pLaserBody = nullptr;
  eng::RefPtr<eng::Timeline> m_pLaserTimeline;
  eng::Node* m_pMaskNode = nullptr;  // in the boss's scene
  int m_iState = e_initial;
  int m_iLevel = e_middle;
  SoundEvent m_chargeSound{1};
};
