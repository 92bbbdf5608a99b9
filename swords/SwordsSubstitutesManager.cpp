/*
 * Builds a short-lived picture of a sword and drives it with one action sequence: an optional
 * slide, a two-second rest, then an ending animation or immediate removal. The manager makes these
 * nodes and holds them as its children; each one removes itself when its sequence is done. A
 * static pointer names the manager that getInstance returns, so its value depends on the order in
 * which managers are created and destroyed.
 */
#include "swords/SwordsSubstitutesManager.h"

#include "engine/actions/Actions.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "swords/SwordConfig.h"

SwordsSubstitutesManager* SwordsSubstitutesManager::m_pSwordsSubstitutesManager = nullptr;

SwordsSubstitutes* SwordsSubstitutes::create(SwordsKind kind, const eng::Vec2& pos, const eng::Vec2& velocity,
                                             float rotation, float scale, const std::string& name) {
  return eng::createAndInit<SwordsSubstitutes>(kind, pos, velocity, rotation, scale, name);
}

bool SwordsSubstitutes::init(SwordsKind kind, const eng::Vec2& pos, const eng::Vec2& velocity, float rotation,
                             float scale, const std::string& name) {
  if (!Node::init()) return false;
  // The defaults serve every kind other than e_heavy and e_lightSwords.
  const char* file = "player/Swords/NormalSwords/NormalSwords.csb";
  float speedLimit = config_normalSwords_maxSpeed;
  if (kind == e_heavy) {
    file = "player/Swords/HeavySwords/HeavySwords.csb";
    speedLimit = config_heavySwords_maxSpeed;
  } else if (kind == e_lightSwords) {
    file = "player/Swords/AdvancedSwords/AdvancedSword.csb";
    speedLimit = config_lightSwords_maxSpeed;
  }
  m_pSubstituteNode = eng::StudioLoader::createNode(file);
  m_pSubstituteTimeline = eng::StudioLoader::createTimeline(file);
  m_pSubstituteNode->runAction(m_pSubstituteTimeline);
  // The suffix picks a pair of animations: "Break" plays "standBreak" now and looks for
  // "disposeBreak" after the rest.
  m_pSubstituteTimeline->play("stand" + name, false);
  // A part that the loaded picture lacks is skipped.
  auto hide = [this](const char* path) {
    if (eng::Node* n = m_pSubstituteNode->getChildByPath(path)) n->setVisible(false);
  };
  if (kind == e_lightSwords) {
    hide("body/lightSword");
    hide("body/shotAni");
  } else if (kind == e_heavy) {
    hide("body/heavyLight_1");
  }
  m_pSubstituteNode->setPosition(pos);
  m_pSubstituteNode->setScale(scale);
  m_pSubstituteNode->setRotation(rotation);
  addChild(m_pSubstituteNode);

  // A sword at full speed slides on s_maxDistan units in s_maxDistan / limit
  // seconds; a slower one slides less in the same time.
  const float s = velocity.length();
  std::vector<eng::FiniteTimeAction*> steps;
  // Keeps both divisions off zero; a sword that was not moving starts with the rest.
  if (s > 0 && speedLimit > 0) {
    // With a limit of 400 and a speed of 200, d is 4 and the move lasts 4 / 200 = 0.02 s, the same
    // 8 / 400 as at full speed.
    const float d = s / speedLimit * s_maxDistan;
    steps.push_back(eng::EaseOut::create(eng::MoveBy::create(d / s, velocity * (d / s)), 0.8f));
  }
  steps.push_back(eng::DelayTime::create(2.0f));
  // The name is captured by value because the callback runs long after init's reference parameter
  // has gone.
  steps.push_back(eng::CallFunc::create([this, name] {
    const std::string ending = "dispose" + name;
    // A picture without its breaking animation just goes.
    if (!m_pSubstituteTimeline->isAnimationInfoExists(ending)) return removeSelf();
    // Set only now, so that the last frame of the "stand" animation cannot remove the node before
    // its rest is over.
    m_pSubstituteTimeline->setLastFrameCallFunc([this] { removeSelf(); });
    m_pSubstituteTimeline->play(ending, false);
  }));
  m_pSubstituteNode->runAction(eng::Sequence::create(steps));
  return true;
}

void SwordsSubstitutes::removeSelf() { removeFromParent(); }

// ---------------------------------------------------------------- manager

SwordsSubstitutesManager* SwordsSubstitutesManager::getInstance() {
  if (!m_pSwordsSubstitutesManager) create();
  return m_pSwordsSubstitutesManager;
}

SwordsSubstitutesManager* SwordsSubstitutesManager::create() {
  auto* m = eng::createAndInit<SwordsSubstitutesManager>();
  // A later successful call takes over the pointer; a failed one leaves the former instance in
  // place.
  if (m) m_pSwordsSubstitutesManager = m;
  return m;
}

SwordsSubstitutesManager::~SwordsSubstitutesManager() {
  // An older manager that dies after a newer one was made must not clear the newer one's pointer.
  if (m_pSwordsSubstitutesManager == this) m_pSwordsSubstitutesManager = nullptr;
}

void SwordsSubstitutesManager::creatSwordsSubstitutes(SwordsKind kind, const eng::Vec2& pos, const eng::Vec2& velocity,
                                                      float rotation, float scale, const std::string& name) {
  if (SwordsSubstitutes* s = SwordsSubstitutes::create(kind, pos, velocity, rotation, scale, name)) addChild(s);
}

// Also drops substitutes still sliding or resting; the manager itself stays usable.
void SwordsSubstitutesManager::levelOver() { removeAllChildren(); }
