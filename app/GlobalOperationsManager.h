#pragma once
// The game's global switches and every key it keeps in the key-value store.
// A plain singleton (not a node), made on first use; clear() discards it so
// that the next use reads the store again under a new player's prefix.
//
// Per-player keys are stored as m_sPlayerOpenId followed directly by the name
// (a guest has no prefix): "isOpenMusic", "useHelpGuide", "helpCheckMap",
// "numOfPassBigLevel", "numOfPassSmallLevel", "curNumOfSmallLevel",
// "gameHaveEnd". Global keys: "guestLogin", "firstLogin", "agreeMentMark".
#include <map>
#include <string>
#include <vector>

#include "common/GameKinds.h"
#include "engine/core/Ref.h"

namespace eng {
class Node;
}

struct StoredKeys {
  // per player (use GlobalOperationsManager::playerKey)
  static constexpr const char* isOpenMusic = "isOpenMusic";                  // int, -1 when absent = on
  static constexpr const char* useHelpGuide = "useHelpGuide";                // int, -1 when absent = on
  static constexpr const char* helpCheckMap = "helpCheckMap";                // text "id|id|"
  static constexpr const char* numOfPassBigLevel = "numOfPassBigLevel";      // int 1..4, highest area unlocked
  static constexpr const char* numOfPassSmallLevel = "numOfPassSmallLevel";  // int, highest level in that area
  static constexpr const char* curNumOfSmallLevel = "curNumOfSmallLevel";    // int, level last finished
  static constexpr const char* gameHaveEnd = "gameHaveEnd";                  // bool, the ending was reached
  // global
  static constexpr const char* guestLogin = "guestLogin";                    // bool, skip the login screen
  static constexpr const char* firstLogin = "firstLogin";                    // bool, the data warning was shown
  static constexpr const char* agreeMentMark = "agreeMentMark";              // bool, the agreement was accepted
};

class GlobalOperationsManager {
 public:
  static GlobalOperationsManager* getInstance();
  // Forgets the player id and destroys the instance.
  static void clear();
  static void setPlayerOpenId(const std::string& id);
  static std::string getPlayerOpenId();
  // The stored key of a per-player name: the player id followed by the name.
  static std::string playerKey(const std::string& name);

  bool getIsPlayMusic() const { return m_bIsPlayMusic; }
  void setIsPlayMusic(bool on);
  bool getIsOpenHelpGuide() const { return m_bIsOpenHelpGuide; }
  // clear: forget the shown help pages too (only when turning the guide on).
  void setIsOpenHelpGuide(bool on, bool clear);

  bool checkHelpHaveNoShow(const std::string& id) const;
  void setHelpHaveShow(const std::string& id);
  void addHelpMapToFile(const std::string& id);
  void initHelpMapFromFile();
  // Also resets every help-shown flag registered below (the pick-ups' one).
  void clearHelpMap();
  // A class-wide "help already asked for" flag of a higher layer
  // (SubPropsManager::s_bHaveShowHelp) that clearHelpMap sets back to false.
  // The flag must live as long as the program; registering twice is harmless.
  static void addHelpShownFlag(bool* flag);
  // Appends the pieces between separators; the piece after the last one only when not empty.
  static void splitString(const std::string& text, std::vector<std::string>& list, const std::string& separator);

  // Pause or resume music and effects; `flag` is handed to the sound engine
  // (true: the whole mixer, for going to the background). Nothing resumes
  // while the pause menu shows.
  static void controlSound(bool on, bool flag);
  static void setIsPauseMenu(bool on) { s_bIsPause = on; }

  eng::Node* getScreenCoordinateNode() const { return m_pScreenCoordinateNode; }
  // The battlefield root that screen shakes move (not owned); the world layer
  // sets it and must reset it to null when it goes.
  void setScreenCoordinateNode(eng::Node* node) { m_pScreenCoordinateNode = node; }
  void screenShakeCreat(float strengthX, float strengthY, float duration);

  bool getIsScreenShaking() const { return m_bIsScreenShaking; }
  bool getIsMove() const { return m_bIsMove; }
  void setIsMove(bool on) { m_bIsMove = on; }
  bool getIsReturn() const { return m_bIsReturn; }
  void setIsReturn(bool on) { m_bIsReturn = on; }
  bool getIsRePlay() const { return m_bIsRePlay; }
  void setIsRePlay(bool on) { m_bIsRePlay = on; }
  LevelKind getLevelKind() const { return m_eLevelKind; }
  void setLevelKind(LevelKind kind) { m_eLevelKind = kind; }

  static GlobalOperationsManager* m_pGlobalOperationsManager;
  static std::string m_sPlayerOpenId;
  static bool s_is21SceneRatio;
  static float s_fFixRatio;
  static bool s_bIsPause;

 private:
  GlobalOperationsManager() = default;
  void init();

  bool m_bIsPlayMusic = true;
  bool m_bIsOpenHelpGuide = false;
  eng::Node* m_pScreenCoordinateNode = nullptr;
  bool m_bIsScreenShaking = false;
  bool m_bIsMove = true;
  bool m_bIsReturn = false;
  bool m_bIsRePlay = false;
  LevelKind m_eLevelKind = e_village;
  std::map<std::string, bool> m_mapHelpCheck;
  // The shakes made so far, one per strength and duration, run again by
  // later shakes of the same kind (a hit allocates nothing).
  struct ShakeRun {
    float strengthX, strengthY, duration;
    eng::RefPtr<eng::Ref> action;  // an eng::Sequence: the shake, a pause, the end
  };
  std::vector<ShakeRun> m_shakeRuns;
  static std::vector<bool*> s_helpShownFlags;
};
