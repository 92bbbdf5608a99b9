/*
 * Keeps the queue of enchantments for coming launches and reports its changes as notifications.
 * addLight draws a kind through getRandomType from the list initStart stored and pushes it at the
 * back, while getCurKind reads the front and removeLight drops it. Cells added silently are
 * reported when sendSwordsGrooveNum replays the queue.
 */
#include "hud/SwordsLightUI.h"

#include <algorithm>

#include "common/GameMessages.h"
#include "common/GameNotifications.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/director/NotificationCenter.h"

namespace {
void post(const char* name, eng::Ref* payload = nullptr) {
  eng::NotificationCenter::instance().postNotification(name, payload);
}
}  // namespace

SwordsLightUI* SwordsLightUI::create(eng::Node* uiRoot) {
  return eng::createWith(&SwordsLightUI::initWithRoot, uiRoot);
}

bool SwordsLightUI::initWithRoot(eng::Node*) { return Node::init(); }

void SwordsLightUI::initStart(const std::vector<SwordPropertyKind>& allowed, int n) {
  // Stored first, because addLight below already draws from it. Cells still in the queue are kept
  // and count towards the limit.
  m_vecAllowedKinds = allowed;
  for (int i = 0; i < n; ++i) addLight(false);
  post(GameNotifications::closeAdd);
}

SwordPropertyKind SwordsLightUI::getRandomType() const {
  if (m_vecAllowedKinds.empty()) {
    eng::logWarn("sword-light tray: no enchantment allowed; the cell is a normal one");
    return e_normalProperty;
  }
  const size_t count = m_vecAllowedKinds.size();
  // With three kinds, 0.5 gives 1.5 and so index 1; the min keeps a draw of exactly 1.0 at index
  // 2.
  const size_t index = std::min(size_t(eng::Random::rand01() * float(count)), count - 1);
  return m_vecAllowedKinds[index];
}

void SwordsLightUI::addLight(bool announce) {
  if (m_dequeLights.size() >= kMaxLights) return;
  const SwordPropertyKind kind = getRandomType();
  m_dequeLights.push_back(kind);
  if (announce) post(GameNotifications::addLight, GrooveLightMessage::create(kind));
}

void SwordsLightUI::removeLight() {
  if (m_dequeLights.empty()) return;
  m_dequeLights.pop_front();
  post(GameNotifications::removeLight);
}

SwordPropertyKind SwordsLightUI::getCurKind() const {
  return m_dequeLights.empty() ? kNoSwordLight : m_dequeLights.front();
}

void SwordsLightUI::clear() {
  m_dequeLights.clear();
  post(GameNotifications::clearLight);
}

void SwordsLightUI::sendSwordsGrooveNum() {
  // Cleared first, so observers rebuild from nothing and show no cell twice.
  post(GameNotifications::clearLight);
  const std::deque<SwordPropertyKind> cells = m_dequeLights;  // an observer may change the tray
  for (SwordPropertyKind kind : cells) post(GameNotifications::addLight, GrooveLightMessage::create(kind));
}
