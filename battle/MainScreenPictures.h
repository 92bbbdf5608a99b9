#pragma once
// The world layer of the battle scene: owns every manager of the
// battlefield, loads each level's map and background, reacts to the
// notifications that drive rounds, level changes, hero death and help
// pages, and turns the battle layer's touch decisions into aiming,
// launching and steering.
#include <string>
#include <vector>

#include "audio/SoundEvent.h"
#include "common/GameKinds.h"
#include "engine/director/Touch.h"
#include "engine/scene/Scene.h"

namespace eng {
class PhysicsBody;
class Timeline;
}  // namespace eng
class SwordsManager;
class EnemyManager;
class ControlLine;
class Hero;
class RangedWeaponsManager;
class GameOrganManager;
class TileMapManager;
class CollisionMaskManager;
class EffectsManager;
class SwordsSubstitutesManager;
class PropsManager;
class SwordLightManager;
class MainScreenUILayer;
class ObstaclesPlace;
class LevelChangeManager;
class LoadingShade;

class MainScreenPictures : public eng::Layer {
 public:
  // What the hero may do with a touch (getShotState).
  enum ShotState : int {
    e_shotReady = 0,     // he may launch
    e_shotLaunched = 1,  // a sword was launched this round
    e_shotSteering = 2,  // the player steers it
    e_shotNoInput = 3,   // a level is starting or ending
  };

  static MainScreenPictures* create(LevelKind area, int levelCount, int level);
  bool initWithLevel(LevelKind area, int levelCount, int level);
  ~MainScreenPictures() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // --- level loading and starting (backgrounds: battle/MainScreenPicturesBackground.cpp) ---
  void loadLevel();
  void loadMap(const std::string& path);
  // `withStrip` false leaves the bottom strip to the next load (the level's
  // own load shows the same background again at once).
  void loadBG(LevelKind area, int level, bool withStrip = true);
  void loadUI();
  void initLevel();
  void curLevelOverWithDarkScreen();
  void newLevelInit();
  void newLevelScheduleStart();
  void setMapFolderName(LevelKind area);
  void setBackGroundMusicName(LevelKind area);
  static bool needChangeBG(LevelKind area, int level);
  int numOfCurBigLevel() const;
  void addPhysicsBorder();
  void targetStopWhileLevelReplace();
  void updateUserSmallLevelState();
  void updateUserBigLevelState();
  void goGameOverScene();
  void gameWinCallBack(float dt);
  void showHelp();
  eng::Node* grubScreenRegionArea(const eng::Vec2& origin, const eng::Size& size);
  eng::Node* grubScreenRegionAreaOnce(eng::Node* node, const eng::Vec2& origin, const eng::Size& size);

  // --- notification handlers ---
  void onLevelBeganFadeOut(eng::Ref* payload);
  void onLevelStartComp(eng::Ref* payload);
  void onLevelOverComp(eng::Ref* payload);
  void onEnemyDeadLevelOver(eng::Ref* payload);
  void onPauseReplay(eng::Ref* payload);
  void onEnemyRoundBegin(eng::Ref* payload);
  void onHeroRoundBegin(eng::Ref* payload);
  void onShowHelp(eng::Ref* payload);
  void onHeroDead(eng::Ref* payload);
  void onSummonEnemy(eng::Ref* payload);
  void onShowGameTip(eng::Ref* payload);
  void onBossDie(eng::Ref* payload);

  // --- what the battle layer calls (virtual so that tests can watch them) ---
  virtual bool getIsReplacLevel() const;
  virtual void checkLevelSubClick(const std::vector<eng::Touch*>& touches);
  virtual int drawShootLine(const eng::Vec2& point, const eng::Vec2& offset);
  virtual eng::Node* driveSword(const eng::Vec2& target, const eng::Vec2& lead);
  virtual int drawDriveLine(const eng::Vec2& point, const eng::Vec2& offset);
  virtual void hideControlLine();
  virtual void hideCancelBtnLine();
  virtual bool haveSwordLight() const;
  virtual void drawNotShootRemind(const eng::Vec2& point);
  virtual bool shootSword(const eng::Vec2& point);
  virtual int getShotState() const { return m_iShotState; }
  void shootSwordAddition(SwordsKind style);
  void driveMoveMark(float dt);

  // --- contacts (battle/MainScreenPicturesContacts.cpp) ---
  // The battle layer's contact listener hands every pair here; the route
  // (battle/ContactTable.h) picks the handler. Handlers look the owners up
  // by body and do nothing for an owner that is missing or no longer alive.
  void dealContactBegin(eng::PhysicsBody* a, eng::PhysicsBody* b);
  void dealContactSeparate(eng::PhysicsBody* a, eng::PhysicsBody* b);
  void dealSwordCollisionWithEnemy(eng::PhysicsBody* swordBody, eng::PhysicsBody* enemyBody);
  void dealBoundaryCollision(eng::PhysicsBody* body);
  void dealObstaclesCollision(eng::PhysicsBody* body);
  void dealBossNoAttackCollision(eng::PhysicsBody* body);
  void dealBossCollisionWithHero(eng::PhysicsBody* body);
  void dealRWCollisionWithHero(eng::PhysicsBody* weaponBody);
  void dealRWCollisionWithSword(eng::PhysicsBody* weaponBody, eng::PhysicsBody* swordBody);
  void dealOrganCollisionWithSword(eng::PhysicsBody* swordBody, eng::PhysicsBody* organBody);
  void dealOrganCollisionWithRW(eng::PhysicsBody* weaponBody, eng::PhysicsBody* organBody);
  void dealHeroShieldCollisionWithRW(eng::PhysicsBody* weaponBody);
  void dealSwordCollisionBossLaser(eng::PhysicsBody* swordBody);
  void dealEnemyCollisionWithSwordProperty(eng::PhysicsBody* enemyBody, SwordPropertyKind kind);
  void dealFallingOrganCollisionWithEnemy(eng::PhysicsBody* fallingBody, eng::PhysicsBody* enemyBody);
  void dealSwordLightCollisionWithEnemy(eng::PhysicsBody* lightBody, eng::PhysicsBody* enemyBody);
  void dealSwordLightCollisionWithRW(eng::PhysicsBody* lightBody, eng::PhysicsBody* weaponBody);
  void dealFireProCollsionWithFireOrgan(eng::PhysicsBody* organBody);
  void dealSwordCollisionWithProps(eng::PhysicsBody* swordBody, eng::PhysicsBody* propsBody);
  void dealSwordCollisionWithSword(eng::PhysicsBody* a, eng::PhysicsBody* b);
  void dealSwordsGodCollisionRebound(eng::PhysicsBody* forcePointBody);
  SwordsManager* getSwordsManager() const { return m_pSwordsManager; }
  ControlLine* getControlLine() const { return m_pControlLine; }
  SwordsKind getLaunchedStyle() const { return m_eLaunchedStyle; }
  // --- end of contacts ---

  // --- getters reached through the battle layer ---
  eng::Vec2 getHeroPos() const;
  eng::Vec2 getSoulContainerPos() const;
  eng::Vec2 getElevatorPos() const;
  int getElevatorLevel() const;
  void addElevatorCoordinateOb(eng::Node* node);
  void removeElevatorCoordinateOb(eng::Node* node);
  int getCurEnemyNum() const;

  eng::Node* getBattlefieldRoot() const { return m_pBattlefieldRoot; }
  eng::Node* getBackgroundNode() const { return m_pBackgroundNode; }
  eng::Vec2 getLaunchOrigin() const { return m_vLaunchOrigin; }
  const std::string& getMapFolder() const { return m_sMapFolder; }
  LevelChangeManager* getLevelManager() const { return m_pLevelManager; }
  Hero* getHero() const { return m_pHero; }
  MainScreenUILayer* getUILayer() const { return m_pUILayer; }
  GameOrganManager* getGameOrganManager() const { return m_pGameOrganManager; }
  PropsManager* getPropsManager() const { return m_pPropsManager; }
  SwordLightManager* getSwordLightManager() const { return m_pSwordLightManager; }
  EnemyManager* getEnemyManager() const { return m_pEnemyManager; }
  // The map file of a level of the current area ("misson05.tmx", "misson12.tmx"),
  // or the map put in its place with setLevelMapOverride.
  std::string mapFileForLevel(int level) const;
  // Development entry (--map): every battle of this run plays `path` as that
  // level of that area. An empty path clears it.
  static void setLevelMapOverride(LevelKind area, int level, const std::string& path);
  // Development entries (--souls, --sword): the first level of the next
  // battle starts with `souls` in the container (a negative number changes
  // nothing) and with the style of the button named `swordButton` chosen as
  // if it had been tapped ("" keeps the default). A style the area does not
  // offer, or a closed ultimate, is refused with one line.
  static void setDevelopmentStart(float souls, const std::string& swordButton);

 protected:
  MainScreenPictures() = default;

 private:
  struct MapOverride {
    LevelKind area = e_village;
    int level = 0;
    std::string path;
  };
  static MapOverride s_mapOverride;
  struct DevelopmentStart {
    float souls = -1;
    std::string swordButton;
  };
  static DevelopmentStart s_developmentStart;
  void applyDevelopmentStart(bool beforeHud);

  void registerObservers();
  eng::Node* renderStrip(eng::Node* node, const eng::Vec2& origin, const eng::Size& size);
  void lightningLoop();

  LevelKind m_eArea = e_village;
  int m_iLevelCount = 1;
  int m_iStartLevel = 1;

  SwordsManager* m_pSwordsManager = nullptr;
  EnemyManager* m_pEnemyManager = nullptr;
  ControlLine* m_pControlLine = nullptr;
  Hero* m_pHero = nullptr;
  RangedWeaponsManager* m_pRangedWeaponsManager = nullptr;
  GameOrganManager* m_pGameOrganManager = nullptr;
  TileMapManager* m_pTileMapManager = nullptr;
  CollisionMaskManager* m_pMaskManager = nullptr;
  EffectsManager* m_pEffectsManager = nullptr;
  SwordsSubstitutesManager* m_pSubstitutesManager = nullptr;
  PropsManager* m_pPropsManager = nullptr;
  SwordLightManager* m_pSwordLightManager = nullptr;
  MainScreenUILayer* m_pUILayer = nullptr;
  ObstaclesPlace* m_pObstaclesPlace = nullptr;
  eng::Vec2 m_vLaunchOrigin;
  eng::Vec2 m_vLaunchTarget;
  LevelChangeManager* m_pLevelManager = nullptr;
  eng::Node* m_pBattlefieldRoot = nullptr;
  std::string m_sMapFolder;
  int m_iBackgroundMusic = 24;
  int m_iShotState = e_shotNoInput;
  SwordsKind m_eLaunchedStyle = e_swords;
  bool m_bPendingClockStart = true;
  // Set when the level's end is accepted, cleared when a level starts.
  bool m_bLevelEnded = false;
  float m_fDriveHeight = 0;
  float m_fPreDriveHeight = 0;
  eng::Vec2 m_vDriveTarget;
  eng::Node* m_pBackgroundNode = nullptr;
  eng::Node* m_pBackgroundHolder = nullptr;
  eng::Node* m_pNearHolder = nullptr;
  eng::Node* m_pBackgroundStrip = nullptr;
  eng::Timeline* m_pLightningTimeline = nullptr;
  eng::Node* m_pLightningNode = nullptr;
  LoadingShade* m_pShade = nullptr;
  SoundEvent m_thunderSound{1};
  SoundEvent m_gameOverSound{1};
  SoundEvent m_summonSound{1};
  SoundEvent m_areaSound{1};
};
