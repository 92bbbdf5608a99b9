/*
 * Shows the paged tutorial of a level over a still picture of the battle. A fixed table gives the
 * texts, and object groups in the tile map give the holes cut in a dark veil; the two are paired
 * by order. The scene function checks the conditions, marks the help as shown and wraps the layer
 * in a scene. The layer builds all its pages ahead and keeps them in a queue, with just the front
 * one attached. Touches drop the front page, and the last one pops the scene.
 */
#include "hud/HelpGuideLayer.h"

#include <algorithm>

#include "app/GlobalOperationsManager.h"
#include "common/Areas.h"
#include "common/G_CodeConverter.h"
#include "common/GameNotifications.h"
#include "engine/core/Log.h"
#include "engine/core/StringObject.h"
#include "engine/core/Value.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/graphics/DrawNode.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Sprite.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kGroupName = "helpMaskPos";
constexpr int kMaxGroups = 5;  // "helpMaskPos", then the digits 1 to 4
constexpr const char* kHoleImage = "CustomResource/Help/maskRectElement.png";
constexpr const char* kArrowFile = "player/help/HelpArrow.csb";
constexpr const char* kNextFile = "player/help/HelpNext.csb";
constexpr const char* kTextFile = "UI/MissionText.csb";
constexpr const char* kDragDemo = "player/help/helpDrag.csb";
constexpr const char* kHeavyDemo = "player/help/helpHeavySword.csb";
constexpr const char* kPropsMsg = "props";

constexpr float kVeilWidth = 1280, kVeilHeight = 720;
constexpr uint8_t kVeilAlpha = 220;
constexpr float kTextSize = 28;
constexpr float kNextInset = 100;  // the "next" button: visible width - 100, 100
// Orders within a page: the veil at the bottom, then arrows and demonstration, then the widget
// that catches any tap, then the text. kPageZ orders the page itself within the layer, above the
// frozen picture.
constexpr int kMaskZ = 2, kArrowZ = 5, kNextZ = 5, kAnyTapZ = 6, kTextZ = 10, kPageZ = 10;
constexpr int kPictureZ = 0, kLayerZ = 1;
const eng::Color4F kOutline(0.5f, 0.8f, 0.8f, 0.7f);
constexpr float kOutlineRadius = 1;

// One page of the table: text in UTF-8 here, kept in GBK from the moment it is read.
struct PageText {
  const char* text;
  bool arrowsAbove = true;
  // A path here also changes how the page is left: by the "next" button instead of a tap anywhere.
  const char* animation = "";
};
// Keyed by area and level. The map must hold at least as many hole groups as there are pages here,
// or pagesFor shows none of them.
struct HelpSet {
  LevelKind area;
  int level;
  std::vector<PageText> pages;
  const char* button = "";    // "helpChooseBtn" payload, "" for none
  const char* waitsFor = "";  // a condition of m_setCanShowMsg, consumed when shown
};

// Built on the first call and kept for the whole run, so the pointers findSet hands out stay
// valid.
const std::vector<HelpSet>& helpSets() {
  static const std::vector<HelpSet> sets = {
      {e_village, 1,
       {{"焚香进度标识回合时间，燃尽一次为一回合", false},
        {"剑气格数。每发动一次攻击消耗一格剑气，剑气每回合会恢复一格"},
        {"点击按钮可切换不同种类的剑式"},
        {"点击屏幕发射轻剑，拖动屏幕御剑", true, kDragDemo},
        {"每回合敌人将行动一次。消灭所有敌人！"}}},
      {e_village, 4, {{"远程敌人的攻击需要提前一回合蓄力，蓄力时攻击它们可打断"}}},
      {e_village, 7, {{"重剑可穿透多个敌人，并且可打破石门", true, kHeavyDemo}}, "heavy"},
      {e_village, 11, {{"强敌所有攻击都需提前一回合蓄力，当对其的伤害突破每段体力临界点时，可打断"}}},
      {e_lava, 1,
       {{"领悟新剑式，轻剑气"}, {"轻剑气出剑后，点击屏幕滑动可连续出剑", true, "player/help/helpSwordsLight.csb"}},
       "lightSwords"},
      {e_lava, 3,
       {{"领悟新剑式，重剑气"},
        {"重剑气可以跨越地形攻击，并生成剑气保护罩", true, "player/help/helpHeavyLight.csb"},
        {"剑气保护罩，可抵御敌人攻击", true, "player/help/helpHeavyProtect.csb"}},
       "lightHeavy"},
      {e_lava, 7, {{"触发附魔物体可爆发附魔效果攻击敌人"}}},
      {e_lava, 11, {{"触发下坠物可攻击敌人"}}},
      {e_glacier, 9, {{"触发两个机关，可打开机关门"}}},
      {e_glacier, 12, {{"触发道具有增益效果"}}, "", kPropsMsg},
      {e_demonTower, 1,
       {{"领悟绝世剑式"},
        {"积攒足够的“魂”，可激活绝世剑式，使出绝世剑式会消耗所有剑气", true, "player/help/helpGodSword.csb"}},
       "godSwords"},
      {e_demonTower, 7, {{"触发机关，可以启动升降梯，躲避远程攻击"}}},
      {e_demonTower, 8, {{"注意！机关弩会击碎剑气保护罩"}}},
  };
  return sets;
}

const HelpSet* findSet(int area, int level) {
  for (const HelpSet& s : helpSets())
    if (s.area == area && s.level == level) return &s;
  return nullptr;
}

bool wideScreen() { return GlobalOperationsManager::s_is21SceneRatio; }
// Multiplies the scale already there, so call it once per node: a second call would stretch it
// again.
void fitWideScreen(eng::Node* n) {
  if (n && wideScreen()) n->setScaleX(n->getScaleX() * GlobalOperationsManager::s_fFixRatio);
}

float numberAt(const eng::ValueMap& o, const char* key) { return eng::valueAt(o, key).asFloat(); }

}  // namespace

// Names the files and nodes looked up below; keep it in step with them. Hole images named by a map
// object's type are not listed.
ASSET_CONTRACT(helpGuide) {
  c.file(kHoleImage);
  c.file(kArrowFile);
  c.file(kNextFile).node("Button", eng::NodeKind::WIDGET).animation("stand");
  c.file(kTextFile)
      .node("body/missionBG")
      .node("body/exBG")
      .node("body/Text", eng::NodeKind::TEXT);
  // The demonstrations: whole-timeline loops, no names read.
  for (const HelpSet& set : helpSets())
    for (const PageText& page : set.pages)
      if (*page.animation) c.file(page.animation);
}

// Shared by all layers: addCanShowMsg puts a condition in, pagesFor tests it, and scene takes it
// out once the help is due.
std::set<std::string> HelpGuideLayer::m_setCanShowMsg;

// The key of the shown mark, the area's enum name followed by the level. An unknown area leaves
// the number alone. Another format would no longer match marks already set.
std::string HelpGuideLayer::helpId(int area, int level) {
  return std::string(isArea(area) ? areaDef(area).enumName : "") + std::to_string(level);
}

int HelpGuideLayer::pageCount(int area, int level) {
  const HelpSet* set = findSet(area, level);
  return set ? int(set->pages.size()) : 0;
}

// Looks at the shown mark alone. True does not promise any pages: the table, the map's groups and
// the awaited condition are tested in pagesFor.
bool HelpGuideLayer::canShowHelp(int area, int level) {
  return GlobalOperationsManager::getInstance()->checkHelpHaveNoShow(helpId(area, level));
}

void HelpGuideLayer::addCanShowMsg(const std::string& id) { m_setCanShowMsg.insert(id); }

// Pairs the groups found in the map with the table's pages, all or nothing: an empty result means
// no help. It changes no state, so it can be asked again.
std::vector<HelpGuideLayer::HelpStepInfo> HelpGuideLayer::pagesFor(eng::TMXTiledMap* map, int area, int level) {
  const HelpSet* set = findSet(area, level);
  if (!set || !map) return {};
  if (*set->waitsFor && !m_setCanShowMsg.count(set->waitsFor)) return {};

  std::vector<HelpStepInfo> pages;
  for (int i = 0; i < kMaxGroups; ++i) {
    const std::string name = i == 0 ? std::string(kGroupName) : kGroupName + std::to_string(i);
    eng::TMXObjectGroup* group = map->getObjectGroup(name);
    // A gap in the numbering closes up: with just "helpMaskPos" and "helpMaskPos2" in the map,
    // they serve the first and second page.
    if (!group) continue;
    HelpStepInfo page;
    for (const eng::Value& v : group->getObjects()) {
      if (v.getType() != eng::Value::Type::MAP) continue;
      const eng::ValueMap& o = v.asValueMap();
      maskInfo hole;
      hole.x = numberAt(o, "x");
      hole.y = numberAt(o, "y");
      hole.width = numberAt(o, "width");
      hole.height = numberAt(o, "height");
      const std::string type = eng::valueAt(o, "type").asString();
      // An object's type, when set, names its own stamp image, whose alpha shapes the hole.
      hole.image = type.empty() ? kHoleImage : type;
      page.holes.push_back(hole);
    }
    // A group without objects still counts as a page, with an unbroken veil and no arrows.
    pages.push_back(std::move(page));
  }
  // Scene returns on the empty list before it marks anything, so this help does not count as
  // shown.
  if (pages.size() < set->pages.size()) {
    eng::logWarn("help %s: the map has %zu \"%s\" groups for %zu pages; no help shown", helpId(area, level).c_str(),
                 pages.size(), kGroupName, set->pages.size());
    return {};
  }
  pages.resize(set->pages.size());  // groups beyond the pages are not used
  G_CodeConverter* conv = G_CodeConverter::getInstance();
  for (size_t k = 0; k < pages.size(); ++k) {
    // The texts travel as GBK from here; loadText turns them back, so the two conversions must
    // change together.
    pages[k].text = conv->UTF8String2GBK(set->pages[k].text);
    pages[k].arrowsAbove = set->pages[k].arrowsAbove;
    pages[k].animation = set->pages[k].animation;
  }
  return pages;
}

// Returns null when there is nothing to show. Both tests come before any side effect, so a refused
// help neither chooses a button nor uses up its condition.
eng::Scene* HelpGuideLayer::scene(eng::Node* battle, eng::TMXTiledMap* map, int area, int level) {
  const std::vector<HelpStepInfo> pages = pagesFor(map, area, level);
  if (pages.empty()) return nullptr;
  const std::string id = helpId(area, level);
  GlobalOperationsManager* g = GlobalOperationsManager::getInstance();
  if (!g->checkHelpHaveNoShow(id)) return nullptr;
  // The button is chosen only for a help set that really shows.
  const HelpSet* set = findSet(area, level);
  // The set cannot be null here, since pagesFor returned pages for the same area and level.
  if (*set->button)
    eng::NotificationCenter::instance().postNotification(GameNotifications::helpChooseBtn,
                                                         eng::StringObject::create(set->button));
  if (*set->waitsFor) m_setCanShowMsg.erase(set->waitsFor);
  g->setHelpHaveShow(id);

  HelpGuideLayer* layer = create(pages);
  if (!layer) return nullptr;
  eng::Director& director = eng::Director::instance();
  const eng::Size vis = director.getVisibleSize();
  if (battle) {
    eng::RenderTexture* picture = eng::RenderTexture::create(int(vis.width), int(vis.height));
    if (picture && picture->getTexture()) {
      // Cleared to opaque black, so that places the battle leaves undrawn do not show through.
      picture->beginWithClear(0, 0, 0, 1);
      picture->renderNode(battle);
      picture->end();
      auto* frozen = eng::Sprite::createWithTexture(picture->getTexture());
      // A render texture's rows run opposite to a sprite's, so the picture is flipped to stand
      // upright.
      frozen->setFlippedY(true);
      frozen->setPosition(vis.width / 2, vis.height / 2);
      layer->addChild(frozen, kPictureZ);
    }
  }
  eng::Scene* s = eng::Scene::create();
  s->setName("HelpGuideLayer");
  s->addChild(layer, kLayerZ);
  return s;
}

HelpGuideLayer* HelpGuideLayer::create(const std::vector<HelpStepInfo>& pages) {
  return eng::createAndInit<HelpGuideLayer>(pages);
}

// Builds every page at once. The queue's references keep the waiting pages alive, as they have no
// parent until clickResp attaches them.
bool HelpGuideLayer::init(const std::vector<HelpStepInfo>& pages) {
  if (!Layer::init()) return false;
  setName("HelpGuideLayer");
  const eng::Size vis = eng::Director::instance().getVisibleSize();
  auto respond = [this](eng::Ref* s, eng::ui::Widget::TouchEventType t) { clickResp(s, t); };
  for (const HelpStepInfo& info : pages) {
    eng::Node* page = eng::Node::create();
    m_dequeSteps.emplace_back(page);
    initMask(info.holes, page, info.arrowsAbove);
    loadText(info.text, info.holes, page);
    // An animated page is left by its "next" button. A plain page goes straight on to the
    // full-screen tap widget below.
    if (!info.animation.empty()) {
      eng::Node* next = eng::StudioLoader::createNode(kNextFile);
      eng::Timeline* tl = eng::StudioLoader::createTimeline(kNextFile);
      next->runAction(tl);
      tl->play("stand", true);
      next->setPosition(vis.width - kNextInset, kNextInset);
      page->addChild(next, kNextZ);
      fitWideScreen(next);
      if (auto* b = dynamic_cast<eng::ui::Widget*>(next->getChildByName("Button"))) {
        b->addTouchEventListener(respond);
      } else {
        // Without its button the page could never be left: any tap advances it.
        eng::logError("help: %s has no widget \"Button\"; any tap turns the page", kNextFile);
        // Clearing the pointer skips the `continue` below and leads on to the tap widget. The node
        // itself stays on the page.
        next = nullptr;
      }
      if (next) {
        initAction(info.animation, page);
        continue;
      }
    }
    auto* anyTap = eng::ui::Widget::create();
    anyTap->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    anyTap->setContentSize(eng::Size(kVeilWidth, kVeilHeight));
    anyTap->setPosition(kVeilWidth / 2, kVeilHeight / 2);
    anyTap->setTouchEnabled(true);
    anyTap->addTouchEventListener(respond);
    page->addChild(anyTap, kAnyTapZ);
    // An animated page gets here just when its button was missing; its demonstration still plays.
    if (!info.animation.empty()) initAction(info.animation, page);
  }
  if (!m_dequeSteps.empty()) addChild(m_dequeSteps.front().get(), kPageZ);
  return true;
}

// Lays the veil, then one looping arrow per hole. Without a render target the veil is left out,
// but arrows and text still appear.
void HelpGuideLayer::initMask(const std::vector<maskInfo>& holes, eng::Node* page, bool arrowsAbove) {
  eng::LayerColor* veil = eng::LayerColor::create(eng::Color4B(0, 0, 0, kVeilAlpha), kVeilWidth, kVeilHeight);
  eng::Sprite* masked = maskTexture(holes, veil);
  if (masked) {
    masked->setPosition(kVeilWidth / 2, kVeilHeight / 2);
    page->addChild(masked, kMaskZ);
  }
  for (const maskInfo& h : holes) {
    eng::Node* arrow = eng::StudioLoader::createNode(kArrowFile);
    page->addChild(arrow, kArrowZ);
    eng::Timeline* tl = eng::StudioLoader::createTimeline(kArrowFile);
    arrow->runAction(tl);
    tl->gotoFrameAndPlay(0, true);
    if (arrowsAbove) {
      // A hole at (100, 200) sized 80 by 40 puts its arrow at (140, 240). The other branch puts it
      // at (140, 200), mirrored vertically.
      arrow->setPosition(h.x + h.width / 2, h.y + h.height);
    } else {
      arrow->setPosition(h.x + h.width / 2, h.y);
      arrow->setScaleY(-1);
    }
  }
}

// Cuts the holes by drawing order: the stamps first leave their alpha in the target, then the veil
// fills what they left transparent. Drawn the other way round, the veil would find nothing to
// spare.
eng::Sprite* HelpGuideLayer::maskTexture(const std::vector<maskInfo>& holes, eng::LayerColor* layer) {
  eng::RenderTexture* target = eng::RenderTexture::create(int(kVeilWidth), int(kVeilHeight));
  if (!target || !target->getTexture()) {
    eng::logError("help: no render target for the veil");
    return nullptr;
  }
  layer->setAnchorPoint(eng::Vec2(0, 0));
  layer->setPosition(0, 0);
  // The veil is weighted by one minus the alpha already there, and the old colour is dropped. Over
  // a stamp of alpha 1 nothing remains, over 0.5 half the veil, and over bare target all of it.
  layer->setBlendFunc({eng::BlendFactor::ONE_MINUS_DST_ALPHA, eng::BlendFactor::ZERO});

  std::vector<eng::RefPtr<eng::Sprite>> stamps;  // alive until the target is flushed
  // The clear must leave alpha 0, since any alpha left here would thin the veil.
  target->beginWithClear(0, 0, 0, 0);
  for (const maskInfo& h : holes) {
    eng::Sprite* stamp = eng::Sprite::create(h.image);
    stamps.emplace_back(stamp);
    // A 10 pixel wide image for an 80 unit hole is scaled by 8. An empty image gets scale 0
    // instead of a division by zero.
    const eng::Size px = stamp->getContentSize();
    // One image pixel per design unit: the stamp is stretched to the hole.
    stamp->setScale(px.width > 0 ? h.width / px.width : 0, px.height > 0 ? h.height / px.height : 0);
    stamp->setPosition(h.x + h.width / 2, h.y + h.height / 2);
    // Without blending the stamp's alpha is written as it is. Where holes overlap, the later stamp
    // replaces the earlier one.
    stamp->setBlendFunc(eng::BlendFunc::DISABLE);
    target->renderNode(stamp);
  }
  target->renderNode(layer);
  target->end();

  auto* sprite = eng::Sprite::createWithTexture(target->getTexture());
  sprite->setFlippedY(true);
  // As a child, the outline counts from the sprite's bottom-left corner. The sprite is as large as
  // the veil and initMask centres it on the veil's area, so the hole coordinates need no shift.
  auto* outline = eng::DrawNode::create();
  outline->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
  for (const maskInfo& h : holes) {
    const eng::Vec2 a(h.x, h.y), b(h.x + h.width, h.y), c(h.x + h.width, h.y + h.height), d(h.x, h.y + h.height);
    outline->drawSegment(a, b, kOutlineRadius, kOutline);
    outline->drawSegment(b, c, kOutlineRadius, kOutline);
    outline->drawSegment(c, d, kOutlineRadius, kOutline);
    outline->drawSegment(d, a, kOutlineRadius, kOutline);
  }
  sprite->addChild(outline);
  return sprite;
}

void HelpGuideLayer::loadText(const std::string& text, const std::vector<maskInfo>& holes, eng::Node* page) {
  const eng::Size win = eng::Director::instance().getWinSize();
  eng::Node* root = eng::StudioLoader::createNode(kTextFile);
  // A missing body is tolerated: each lookup below guards against it, and the page then appears
  // without its text.
  eng::Node* body = root->getChildByName("body");
  if (eng::Node* n = body ? body->getChildByName("missionBG") : nullptr) n->setVisible(false);
  if (eng::Node* n = body ? body->getChildByName("exBG") : nullptr) n->setVisible(true);
  if (auto* t = body ? dynamic_cast<eng::ui::Text*>(body->getChildByName("Text")) : nullptr) {
    t->setFontSize(kTextSize);
    t->setString(G_CodeConverter::getInstance()->GBKString2UTF8(text));
  } else {
    eng::logError("help: %s has no text \"body/Text\"", kTextFile);
  }
  // Out of the way of the holes: low when one lies in the top two fifths.
  const bool holeHigh =
      std::any_of(holes.begin(), holes.end(), [&](const maskInfo& h) { return h.y > win.height * 3 / 5; });
  // At a window height of 720, a hole whose lower edge is above 432 sends the text down to 180;
  // otherwise it stands at 576.
  root->setPosition(win.width / 2, holeHigh ? win.height / 4 : win.height * 4 / 5);
  fitWideScreen(root);
  page->addChild(root, kTextZ);
}

// Loops the demonstration in the middle of the visible area. It shares the arrows' order, so it
// lies above the veil and below the text.
void HelpGuideLayer::initAction(const std::string& path, eng::Node* page) {
  const eng::Size vis = eng::Director::instance().getVisibleSize();
  eng::Node* demo = eng::StudioLoader::createNode(path);
  eng::Timeline* tl = eng::StudioLoader::createTimeline(path);
  page->addChild(demo, kArrowZ);
  demo->runAction(tl);
  tl->gotoFrameAndPlay(0, true);
  demo->setPosition(vis.width / 2, vis.height / 2);
  fitWideScreen(demo);
}

// Serves the "next" buttons and the tap widgets alike. Once the queue is empty, further touches do
// nothing.
void HelpGuideLayer::clickResp(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
  using T = eng::ui::Widget::TouchEventType;
  // The flag belongs to the layer, not to the page: the first page takes two touch ends to leave,
  // each later one a single one.
  if (!m_bFirstEnd && type == T::ENDED) {
    m_bFirstEnd = true;  // the first touch end that reaches the guide is swallowed
    return;
  }
  if (!dynamic_cast<eng::ui::Widget*>(sender) || type != T::ENDED || m_dequeSteps.empty()) return;
  if (m_dequeSteps.size() >= 2) {
    // Taken before the page leaves both the layer and the queue; otherwise it could be destroyed
    // while its own widget is still calling this method.
    eng::RefPtr<eng::Node> leaving = m_dequeSteps.front();  // keeps the tapped widget's page alive
    removeChild(leaving.get());
    m_dequeSteps.pop_front();
    addChild(m_dequeSteps.front().get(), kPageZ);
    return;
  }
  // The page stays on screen until the pop; a second tap before it cannot pop the battle too.
  m_dequeSteps.clear();
  // The last page is still the layer's child, so emptying the queue did not remove it from view.
  eng::Director::instance().popScene();
}
