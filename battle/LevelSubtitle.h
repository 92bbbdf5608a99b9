#pragma once
// The level subtitles. This stand-in keeps the timing of the flow (the level
// name shows, then "levelStartBeganFadeOut" after 1.2 s and "levelStartComp"
// when it has faded; the level-over text posts "levelOverComp") without the
// typed text and covers, which arrive with the level-flow issue.
#include <string>
#include <vector>

#include "engine/director/Touch.h"
#include "engine/scene/Node.h"

class LevelSubtitle : public eng::Node {
 public:
  static LevelSubtitle* create(const std::vector<std::string>& lines, const std::string& name, bool isStart,
                               bool immediate);
  void onEnter() override;
  void click(const std::vector<eng::Touch*>& touches) {}

 private:
  std::string m_sName;
  bool m_bIsStart = true;
  bool m_bImmediate = false;
};
