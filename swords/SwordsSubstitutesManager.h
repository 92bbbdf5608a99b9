#pragma once
// Sword substitutes: when a sword dies on a wall or a stone door, a copy of
// its picture slides on a little, rests, breaks and disappears. They have no
// bodies and take no part in the game.
#include <string>

#include "common/GameKinds.h"
#include "engine/scene/Node.h"

namespace eng {
class Timeline;
}

class SwordsSubstitutes : public eng::Node {
 public:
  static constexpr float s_maxDistan = 8;

  static SwordsSubstitutes* create(SwordsKind kind, const eng::Vec2& pos, const eng::Vec2& velocity, float rotation,
                                   float scale, const std::string& name);
  bool init(SwordsKind kind, const eng::Vec2& pos, const eng::Vec2& velocity, float rotation, float scale,
            const std::string& name);
  void removeSelf();
  eng::Node* getSubstituteNode() const { return m_pSubstituteNode; }

 private:
  eng::Node* m_pSubstituteNode = nullptr;
  eng::Timeline* m_pSubstituteTimeline = nullptr;
};

class SwordsSubstitutesManager : public eng::Node {
 public:
  // The one manager of the battle; made on first use.
  static SwordsSubstitutesManager* getInstance();
  // The world layer's way in: the manager it adds becomes the instance.
  static SwordsSubstitutesManager* create();
  static SwordsSubstitutesManager* m_pSwordsSubstitutesManager;
  ~SwordsSubstitutesManager() override;

  // `name`: empty, or the suffix of the animation names ("Break").
  void creatSwordsSubstitutes(SwordsKind kind, const eng::Vec2& pos, const eng::Vec2& velocity, float rotation,
                              float scale, const std::string& name);
  void levelOver();
};
