/*
 * Runs one kind of pick-up through a level: places and timing come from a map group, a one-shot
 * timer and then a repeating one make pick-ups on random free places, and each pick-up reports its
 * own end through curPropsDead. m_places and m_free run in parallel, and the index given to a
 * pick-up points into both. m_curProps holds the pick-ups on the field, so that a physics body can
 * be traced to its owner. clearCurProps stops both timers and resets the timing, and the places
 * must then be read anew.
 */
#include "mechanisms/SubPropsManager.h"

#include <cmath>
#include <cstdlib>

#include "common/GameNotifications.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringObject.h"
#include "engine/director/NotificationCenter.h"
#include "engine/tilemap/TMXObjectGroup.h"

namespace {
constexpr float kLongestTime = 3600;  // an hour: anything longer is a typing slip
}

bool SubPropsManager::init(PropsKind kind) {
  m_eKind = kind;
  GlobalOperationsManager::addHelpShownFlag(&s_bHaveShowHelp);
  return Node::init();
}

void SubPropsManager::addRandomlyPosVec(eng::TMXObjectGroup* group) {
  const PropsKindDef& def = propsKindDef(m_eKind);
  // The places go first: setScheduleTime does nothing while m_bHavePos is false, so a map without
  // places of this kind leaves the timing alone.
  addRandomlyPosVec(group, def.placeType);
  setScheduleTime(group, def.timingKey);
}

void SubPropsManager::addRandomlyPosVec(eng::TMXObjectGroup* group, const std::string& type) {
  // An empty group keeps the earlier places; a group that has objects, but none of this type,
  // clears them.
  if (!group || group->getObjects().empty()) return;
  m_places.clear();
  m_free.clear();
  for (const eng::Value& object : group->getObjects()) {
    if (object.getType() != eng::Value::Type::MAP) continue;
    const eng::ValueMap& m = object.asValueMap();
    if (eng::valueAt(m, "type").asString() != type) continue;
    const float x = eng::valueAt(m, "x").asFloat(), y = eng::valueAt(m, "y").asFloat();
    const float w = eng::valueAt(m, "width").asFloat(), h = eng::valueAt(m, "height").asFloat();
    // !(w > 0) is used because it also refuses NaN, which w <= 0 would let through. An infinite
    // size is caught by the upper limit.
    if (!std::isfinite(x) || !std::isfinite(y) || !(w > 0) || !(h > 0) || w > 1e4f || h > 1e4f) {
      eng::logWarn("map group \"propsPos\": a \"%s\" place of %gx%g at (%g, %g) is no rectangle; skipped",
                   type.c_str(), w, h, x, y);
      continue;
    }
    // The object gives a corner and a size, the place stores the centre: x 100 with width 60
    // becomes 130. Both vectors grow together, so their indices stay equal.
    m_places.push_back({eng::Vec2(x + w * 0.5f, y + h * 0.5f), eng::Size(w, h)});
    m_free.push_back(true);
  }
  m_bHavePos = !m_places.empty();
}

void SubPropsManager::setScheduleTime(eng::TMXObjectGroup* group, const std::string& key) {
  if (!m_bHavePos || !group) return;
  const std::string text = group->getProperty(key).asString();
  if (!text.empty()) scheduleTimeParsing(text);
}

void SubPropsManager::scheduleTimeParsing(const std::string& text) {
  std::vector<std::string> parts;
  size_t from = 0;
  // Cuts at each bar, and the text after the last bar becomes the last part: "5|15|8" gives 5, 15
  // and 8. Parts after the third are ignored.
  for (size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
    parts.push_back(text.substr(from, bar - from));
  parts.push_back(text.substr(from));
  if (parts.size() < 3) {
    eng::logWarn("pick-up timing \"%s\" is not first|interval|lifetime; the timing stays %g|%g|%g", text.c_str(),
                 m_fFirst, m_fInterval, m_fLifetime);
    return;
  }
  float v[3];
  // strtof stops at the first character it cannot use, so "8s" reads 8 and "abc" reads 0. A 0
  // passes as first delay or lifetime, but not as interval.
  for (int i = 0; i < 3; ++i) v[i] = std::strtof(parts[i].c_str(), nullptr);
  // A zero or negative interval would make a pick-up every frame; NaN or huge
  // values never one. Such a timing is refused as a whole.
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(v[i]) || v[i] < 0 || v[i] > kLongestTime || (i == 1 && v[i] < 0.1f)) {
      eng::logWarn("pick-up timing \"%s\" has a value out of range; the timing stays %g|%g|%g", text.c_str(),
                   m_fFirst, m_fInterval, m_fLifetime);
      return;
    }
  // Reached only when all three values have passed, so the timing is never a mix of old and new.
  m_fFirst = v[0];
  m_fInterval = v[1];
  m_fLifetime = v[2];
}

void SubPropsManager::randomlyGeneratedPropsStart() {
  if (!m_bHavePos) return;
  scheduleOnce([this](float dt) { firstGeneratePropsCallBack(dt); }, m_fFirst, "firstGenerate");
}

// Makes the first pick-up itself and only then starts the repeating timer: with 10 and 20 they
// come about 10, 30 and 50 s after the start.
void SubPropsManager::firstGeneratePropsCallBack(float dt) {
  unschedule("firstGenerate");
  generatePropsCallBack(dt);
  schedule([this](float t) { generatePropsCallBack(t); }, m_fInterval, "generate");
}

int SubPropsManager::searchRandomPos() {
  if (m_places.empty()) return -1;
  bool anyFree = false;
  for (bool f : m_free) anyFree = anyFree || f;
  // This must stand before the loop, which draws until it meets a free place and would never end
  // with all of them taken.
  if (!anyFree) return -1;
  for (;;) {
    const int index = int(eng::Random::randInt() % int32_t(m_places.size()));
    if (!m_free[index]) continue;
    m_free[index] = false;
    return index;
  }
}

void SubPropsManager::generatePropsCallBack(float) {
  const int index = searchRandomPos();
  if (index < 0) {
    eng::logInfo("pick-ups: every place is taken; this one is skipped");
    return;
  }
  if (m_eKind == e_bleedingGrass) addBleedGlass(index, m_fLifetime);
  else addSwordFu(index, m_fLifetime);
  eng::logInfo("%s on place %d for %g s", m_eKind == e_bleedingGrass ? "healing grass" : "sword rune", index,
               m_fLifetime);
  if (!s_bHaveShowHelp) {
    stopAllActions();
    runAction(eng::Sequence::create(eng::DelayTime::create(kHelpDelay), eng::CallFunc::create([] {
      eng::NotificationCenter::instance().postNotification(GameNotifications::showHelp,
                                                           eng::StringObject::create("props"));
    })));
    // The flag is static, so the two kinds share it and whichever makes a pick-up first asks for
    // the help. It is set now, not after the delay, so that another pick-up made meanwhile does
    // not ask again.
    s_bHaveShowHelp = true;
  }
}

void SubPropsManager::addBleedGlass(int index, float lifetime) {
  if (index < 0 || index >= int(m_places.size())) return;
  BleedingGrass* p = BleedingGrass::create(m_places[index].position, m_places[index].size, lifetime, index);
  if (!p) return;
  addChild(p);
  // The set only points at the pick-up, which is a child of this node. The entry must go when the
  // pick-up ends, which curPropsDead and clearCurProps see to.
  m_curProps.insert(p);
  p->setListener(this);
}

void SubPropsManager::addSwordFu(int index, float lifetime) {
  if (index < 0 || index >= int(m_places.size())) return;
  SwordFu* p = SwordFu::create(m_places[index].position, m_places[index].size, lifetime, index);
  if (!p) return;
  addChild(p);
  m_curProps.insert(p);
  p->setListener(this);
}

PropsBase* SubPropsManager::searchCollisionProps(eng::PhysicsBody* body) const {
  for (PropsBase* p : m_curProps)
    if (p->getPhysicsBody() == body) return p;
  return nullptr;
}

void SubPropsManager::dealCollisionHappen(PropsBase* props) {
  if (props) props->dealCollisionHappen();
}

void SubPropsManager::curPropsDead(PropsBase* props, int index) {
  // The place is freed before the null check, so a call without a pick-up still gives it back.
  if (index >= 0 && index < int(m_free.size())) m_free[index] = true;
  if (!props) return;
  props->setAlive(false);
  m_curProps.erase(props);
}

void SubPropsManager::clearCurProps() {
  m_bHavePos = false;
  m_fFirst = 10;
  m_fInterval = 20;
  m_fLifetime = 10;
  // Either timer may be running, depending on whether the first delay is over, so both are
  // stopped.
  unschedule("firstGenerate");
  unschedule("generate");
  // Walks a copy and cuts the listener first, so that a pick-up on its way out cannot call
  // curPropsDead and change the set under the loop.
  for (PropsBase* p : std::vector<PropsBase*>(m_curProps.begin(), m_curProps.end())) {
    p->setListener(nullptr);
    p->removeFromParentAndCleanup(true);
  }
  // m_free keeps its marks here; they do no harm, since nothing starts until addRandomlyPosVec has
  // rebuilt it.
  m_curProps.clear();
}
