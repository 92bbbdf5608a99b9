#pragma once
// The help guide (pages over the battle); it arrives with the help issue.
#include <string>

#include "engine/scene/Scene.h"

namespace eng {
class TMXTiledMap;
}

class HelpGuideLayer {
 public:
  static void addCanShowMsg(const std::string& id) {}
  static bool canShowHelp(int area, int level) { return false; }
  static eng::Scene* scene(eng::Node* battle, eng::TMXTiledMap* map, int area, int level) { return nullptr; }
};
