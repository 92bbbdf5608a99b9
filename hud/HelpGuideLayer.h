#pragma once
// The help guide: pages shown over a frozen picture of the battle at fixed
// levels. Each page darkens the screen except for holes cut over what it
// explains (laid out by the level map's "helpMaskPos…" groups), with arrows
// at the holes, a text and, on some pages, a looping demonstration. Taps
// advance; the last one pops the scene. Each help set is shown once per
// player (GlobalOperationsManager's shown-help map). See docs/hud.md.
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "common/GameKinds.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace eng {
class TMXTiledMap;
class Sprite;
}  // namespace eng

class HelpGuideLayer : public eng::Layer {
 public:
  // One hole: the stamp image, its lower-left corner and size in design units.
  struct maskInfo {
    std::string image;
    float x = 0, y = 0;
    float width = 0, height = 0;
  };
  // One page: holes, text (GBK), arrows above (else below, mirrored) and the
  // demonstration's scene file ("" for none).
  struct HelpStepInfo {
    std::vector<maskInfo> holes;
    std::string text;
    bool arrowsAbove = true;
    std::string animation;
  };

  // The help set identifier: "e_village1", "e_lava3" ...
  static std::string helpId(int area, int level);
  // True when that level's help set has not been shown.
  static bool canShowHelp(int area, int level);
  // How many pages the level's help set has (one "helpMaskPos…" group of its
  // map per page); 0 for a level without help.
  static int pageCount(int area, int level);
  // A condition met for a help set that waits for one ("props").
  static void addCanShowMsg(const std::string& id);
  // The level's help pages read from `map`, or empty when the level has no
  // help set, its map lacks groups, or it waits for a condition not yet met.
  // No side effects (the button request and the shown mark belong to scene()).
  static std::vector<HelpStepInfo> pagesFor(eng::TMXTiledMap* map, int area, int level);
  // The help scene pushed over `battle`, or null when there is nothing to show.
  static eng::Scene* scene(eng::Node* battle, eng::TMXTiledMap* map, int area, int level);

  static HelpGuideLayer* create(const std::vector<HelpStepInfo>& pages);
  bool init(const std::vector<HelpStepInfo>& pages);

  void clickResp(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

  size_t pageCount() const { return m_dequeSteps.size(); }
  eng::Node* currentPage() const { return m_dequeSteps.empty() ? nullptr : m_dequeSteps.front().get(); }
  bool firstTouchConsumed() const { return m_bFirstEnd; }

  static std::set<std::string> m_setCanShowMsg;

 private:
  void initMask(const std::vector<maskInfo>& holes, eng::Node* page, bool arrowsAbove);
  eng::Sprite* maskTexture(const std::vector<maskInfo>& holes, eng::LayerColor* layer);
  void loadText(const std::string& text, const std::vector<maskInfo>& holes, eng::Node* page);
  void initAction(const std::string& path, eng::Node* page);

  std::deque<eng::RefPtr<eng::Node>> m_dequeSteps;
  bool m_bFirstEnd = false;
};
