#pragma once
// The level choice in its simplest form, until the area map exists: one row
// per open area, one button per open level, read from the stored progress
// when the screen enters. A tap starts that level's battle.
#include "common/GameKinds.h"
#include "engine/scene/Scene.h"

class LevelChoiceScreen : public eng::Layer {
 public:
  // `area`: the area the player comes from (its row is drawn brighter).
  static eng::Scene* createScene(LevelKind area);
  static LevelChoiceScreen* create(LevelKind area);
  bool init(LevelKind area);
  void onEnter() override;

  // Areas and levels the stored progress opens: every level of the older
  // areas, the levels below "numOfPassSmallLevel" in the newest.
  static int openAreas();
  static int openLevels(LevelKind area);
  void chooseLevel(LevelKind area, int level);

  // Centre of a level's button.
  static eng::Vec2 buttonPos(LevelKind area, int level);

 private:
  using eng::Layer::init;
  void buildRows();
  LevelKind m_eFrom = e_village;
  bool m_bBuilt = false;
};
