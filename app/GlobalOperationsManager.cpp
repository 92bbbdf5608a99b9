/*
 * Keeps the player's switches and the shown help pages in memory and writes changes through to the
 * key-value store under keys that begin with the player id. The instance reads the store when
 * first used, so the id must be set before that; setPlayerOpenId discards the old instance for
 * this reason. Sound requests are passed on to SoundControl, and screen shakes run on a
 * battlefield node that another layer hands in. The static members, such as the pause flag and the
 * screen ratio, are not reset when the instance goes.
 */
#include "app/GlobalOperationsManager.h"

#include <algorithm>

#include "app/SoundControl.h"
#include "common/ScreenShake.h"
#include "engine/actions/GroupActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TimingActions.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/storage/KeyValueStore.h"


GlobalOperationsManager* GlobalOperationsManager::m_pGlobalOperationsManager = nullptr;
std::string GlobalOperationsManager::m_sPlayerOpenId;
bool GlobalOperationsManager::s_is21SceneRatio = false;
float GlobalOperationsManager::s_fFixRatio = 1.0f;
bool GlobalOperationsManager::s_bIsPause = false;
std::vector<bool*> GlobalOperationsManager::s_helpShownFlags;

namespace {

constexpr const char* kHelpSeparator = "|";

eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }

// The two switches are stored as 1 or 0, or absent (-1); anything else is a
// damaged value, read as on like any non-zero value.
int readSwitch(const char* name) {
  const std::string key = GlobalOperationsManager::playerKey(name);
  const int v = store().getIntegerForKey(key, -1);
  if (v < -1 || v > 1) eng::logError("stored value %d under \"%s\" is not 0 or 1; read as on", v, key.c_str());
  return v;
}

}  // namespace

GlobalOperationsManager* GlobalOperationsManager::getInstance() {
  if (!m_pGlobalOperationsManager) {
    m_pGlobalOperationsManager = new GlobalOperationsManager();
    m_pGlobalOperationsManager->init();
  }
  return m_pGlobalOperationsManager;
}

void GlobalOperationsManager::init() {
  const int music = readSwitch(StoredKeys::isOpenMusic);
  // An absent key reads as -1 and so counts as on. The setter writes the result back, so the key
  // holds 1 from then on; a damaged 5 is replaced by 1 in the same way.
  setIsPlayMusic(music != 0);
  const int help = readSwitch(StoredKeys::useHelpGuide);
  setIsOpenHelpGuide(help != 0, help == 0);
  initHelpMapFromFile();
}

void GlobalOperationsManager::clear() {
  m_sPlayerOpenId.clear();
  // Pointers taken from getInstance() dangle after this, so callers must fetch the instance again.
  // Deleting null is harmless when none was made yet.
  delete m_pGlobalOperationsManager;
  m_pGlobalOperationsManager = nullptr;
}

void GlobalOperationsManager::setPlayerOpenId(const std::string& id) {
  // clear() empties the id as well, so the new id has to be stored after it.
  clear();
  m_sPlayerOpenId = id;
}

std::string GlobalOperationsManager::getPlayerOpenId() { return m_sPlayerOpenId; }

std::string GlobalOperationsManager::playerKey(const std::string& name) { return m_sPlayerOpenId + name; }

void GlobalOperationsManager::setIsPlayMusic(bool on) {
  // Compared before the member is overwritten, so setting the same value again leaves the music
  // bus alone.
  const bool changed = on != m_bIsPlayMusic;
  m_bIsPlayMusic = on;
  soundMusicSwitch(on, changed);
  store().setIntegerForKey(playerKey(StoredKeys::isOpenMusic), on ? 1 : 0);
}

void GlobalOperationsManager::setIsOpenHelpGuide(bool on, bool clear) {
  m_bIsOpenHelpGuide = on;
  store().setIntegerForKey(playerKey(StoredKeys::useHelpGuide), on ? 1 : 0);
  if (on && clear) clearHelpMap();
}

bool GlobalOperationsManager::checkHelpHaveNoShow(const std::string& id) const {
  // Being in the map is what counts as shown; the stored bool is not looked at.
  return m_mapHelpCheck.find(id) == m_mapHelpCheck.end();
}

void GlobalOperationsManager::setHelpHaveShow(const std::string& id) {
  m_mapHelpCheck[id] = true;
  // A separator inside the id would split it into other ids when read back.
  if (id.find(kHelpSeparator) != std::string::npos) {
    eng::logError("help page id \"%s\" holds the separator '%s'; remembered for this run only", id.c_str(),
                  kHelpSeparator);
    return;
  }
  addHelpMapToFile(id);
}

void GlobalOperationsManager::addHelpMapToFile(const std::string& id) {
  const std::string key = playerKey(StoredKeys::helpCheckMap);
  // The trailing separator lets the next id be appended directly: "a|" and "b" give "a|b|". An id
  // added twice is stored twice, and reading back folds it into one map entry.
  store().setStringForKey(key, store().getStringForKey(key, "") + id + kHelpSeparator);
}

void GlobalOperationsManager::initHelpMapFromFile() {
  const std::string text = store().getStringForKey(playerKey(StoredKeys::helpCheckMap), "");
  if (text.empty()) return;
  std::vector<std::string> ids;
  splitString(text, ids, kHelpSeparator);
  for (const auto& id : ids) m_mapHelpCheck[id] = true;
}

void GlobalOperationsManager::clearHelpMap() {
  m_mapHelpCheck.clear();
  store().setStringForKey(playerKey(StoredKeys::helpCheckMap), "");
  for (bool* flag : s_helpShownFlags) *flag = false;
}

void GlobalOperationsManager::addHelpShownFlag(bool* flag) {
  if (flag && std::find(s_helpShownFlags.begin(), s_helpShownFlags.end(), flag) == s_helpShownFlags.end())
    s_helpShownFlags.push_back(flag);
}

void GlobalOperationsManager::splitString(const std::string& text, std::vector<std::string>& list,
                                          const std::string& separator) {
  // An empty separator is found at every position and would keep the loop below from advancing, so
  // the text is taken whole.
  if (separator.empty()) {
    if (!text.empty()) list.push_back(text);
    return;
  }
  size_t start = 0;
  // "a|b|" is cut at 1 and 3 into "a" and "b"; start is then 4, the length, so no empty tail
  // follows. "a||b" does give an empty piece in the middle.
  for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
    list.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  if (start < text.size()) list.push_back(text.substr(start));
}

// While s_bIsPause is set, a request to resume reaches the sound engine as a pause.
void GlobalOperationsManager::controlSound(bool on, bool flag) { soundResume(on && !s_bIsPause, flag); }

void GlobalOperationsManager::screenShakeCreat(float strengthX, float strengthY, float duration) {
  eng::Node* node = m_pScreenCoordinateNode;
  if (!node) return;
  // All actions on the node end here, a shake in progress included, so two shakes do not add up.
  node->stopAllActions();
  eng::Action* run = nullptr;
  // The three values are compared exactly, so a kept shake is reused only for the very same
  // numbers.
  for (const ShakeRun& r : m_shakeRuns)
    if (r.strengthX == strengthX && r.strengthY == strengthY && r.duration == duration)
      run = static_cast<eng::Action*>(r.action.get());
  if (!run) {
    ScreenShake* shake = ScreenShake::create(duration, strengthX, strengthY);
    shake->setInitPos(0, 0);
    // The instance may be gone (clear()) by the time the shake ends.
    auto done = eng::CallFunc::create([] {
      if (m_pGlobalOperationsManager) m_pGlobalOperationsManager->m_bIsScreenShaking = false;
    });
    // The flag drops a little after the movement ends: a duration of 0.3 keeps
    // getIsScreenShaking() true for about 0.35.
    run = eng::Sequence::create({shake, eng::DelayTime::create(0.05f), done});
    // A few kinds are shaken in a battle; past that, shakes are not kept.
    if (m_shakeRuns.size() < 8) m_shakeRuns.push_back({strengthX, strengthY, duration, run});
  }
  // A kept shake still running on a battlefield root of an earlier level stops there.
  if (eng::Node* other = run->getTarget()) other->stopAction(run);
  node->runAction(run);
  m_bIsScreenShaking = true;
}
