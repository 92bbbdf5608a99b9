/*
 * Draws the aiming aids as children created hidden and switched on by whichever setter is called.
 * Each aid setter starts with clear(), so one aid replaces another and an open tip closes.
 * drawTipRemind does not clear, so a tip appears over the current aid and hides itself when its
 * animation or fallback timer ends. The heavy light column is built on first use; the other aids
 * exist from init on.
 */
#include "swords/ControlLine.h"

#include <algorithm>
#include <cmath>

#include "app/GlobalOperationsManager.h"
#include "common/G_CodeConverter.h"
#include "common/TileMapManager.h"
#include "engine/director/Director.h"
#include "engine/graphics/DrawNode.h"
#include "engine/graphics/Sprite.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"
#include "engine/ui/Text.h"

namespace {

constexpr const char* kSwordPoint = "UI/SwordTips/SwordPoint.csb";
constexpr const char* kTip = "UI/SwordTips/NoSwordText.csb";
constexpr const char* kHeavyLight = "player/Swords/AdvancedHeavyLight/AdvancedHeavyLight.csb";
constexpr const char* kHeavyMark = "CustomResource/hero/swords/heavyLight.png";
// "剑气不足！" in GBK.
constexpr const char* kNoSwordQi = "\xBD\xA3\xC6\xF8\xB2\xBB\xD7\xE3\xA3\xA1";
// Shown this long when the tip file has no "appear" animation to end it.
constexpr float kTipFallbackTime = 1.5f;

eng::Sprite* aidSprite(const char* path) {
  eng::Sprite* s = eng::Sprite::create(path);
  // The pictures carry colours already multiplied by their alpha; ordinary blending would multiply
  // twice and darken soft edges.
  s->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
  return s;
}

}  // namespace

bool ControlLine::init() {
  if (!Node::init()) return false;
  m_pDotLine = eng::DrawNode::create();
  addChild(m_pDotLine, 100);

  m_pSwordPoint = eng::StudioLoader::createNode(kSwordPoint);
  // The correction multiplies the scale stored in the file instead of replacing it.
  if (GlobalOperationsManager::s_is21SceneRatio)
    m_pSwordPoint->setScaleX(m_pSwordPoint->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  addChild(m_pSwordPoint, 100);

  m_pArrow = aidSprite("CustomResource/SwordControl/arrraw.png");
  // The left end is the pivot, so setArraw can stretch and turn the arrow while its tail stays on
  // the sword.
  m_pArrow->setAnchorPoint(eng::Vec2(0, 0.5f));
  addChild(m_pArrow);
  m_pArrowPoint = aidSprite("CustomResource/SwordControl/arrawPoint.png");
  addChild(m_pArrowPoint);
  m_pHeavyGodMark = aidSprite("CustomResource/hero/swords/heavyGod1.png");
  m_pHeavyGodMark->setScale(1.2f);
  m_pHeavyGodMark->setOpacity(128);
  addChild(m_pHeavyGodMark);

  const eng::Size win = eng::Director::instance().getWinSize();
  m_pTipNode = eng::StudioLoader::createNode(kTip);
  m_pTipNode->setPosition(win.width / 2, win.height * 4 / 5);
  addChild(m_pTipNode);
  m_pTipTimeline = eng::StudioLoader::createTimeline(kTip);
  // The timeline has to run on the node before drawTipRemind can play anything with it.
  m_pTipNode->runAction(m_pTipTimeline);
  // Stays null when the node is absent or is not a text; drawTipRemind then shows the tip with its
  // own wording.
  m_pTipText = dynamic_cast<eng::ui::Text*>(m_pTipNode->getChildByPath("body/Text_2"));

  clear();
  return true;
}

void ControlLine::clear() {
  m_pDotLine->clear();
  m_pDotLine->setVisible(false);
  m_iDotCount = 0;
  m_pSwordPoint->setVisible(false);
  m_pArrow->setVisible(false);
  m_pArrowPoint->setVisible(false);
  m_pHeavyGodMark->setVisible(false);
  if (m_pTipNode) m_pTipNode->setVisible(false);
  // The column and its marks are null until the first setHeavyLightShootLine, and init already
  // calls clear() before that.
  if (m_pHeavyLight) m_pHeavyLight->setVisible(false);
  if (m_pHeavyMarks) m_pHeavyMarks->removeAllChildren();
}

// ---------------------------------------------------------------- shot lines

std::vector<eng::Vec2> ControlLine::shootLineDots(const eng::Vec2& start, const eng::Vec2& vec) {
  std::vector<eng::Vec2> dots;
  // A NaN or infinite input would spoil the comparisons that end the loop below.
  if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(vec.x) || !std::isfinite(vec.y))
    return dots;
  const float a = std::atan2(vec.y, vec.x);
  const float c = std::cos(a);
  // A cosine of 0.1 is about 84 degrees, so steeper and backward aims give no dots. The limit also
  // keeps step above 30 x 0.1 = 3, which bounds the number of dots. A zero vec passes with cosine
  // 1 but stops at end = 0.
  if (c <= 0.1f) return dots;
  // The gap is measured along the line, so its x share shrinks with the angle. Aiming along (100,
  // 0) puts dots at x = 0, 30, 60, 90; along (100, 100) the step is about 21.2 and five dots fit,
  // the last near x = 85.
  const float step = kDotGap * c, slope = std::tan(a);
  // Dots stop at the edge of the screen, however far away the finger is: the
  // count stays below screen width / 3 and x is counted, not summed.
  const eng::Director& d = eng::Director::instance();
  const eng::Vec2 lo = d.getVisibleOrigin();
  const eng::Vec2 hi = lo + eng::Vec2(d.getVisibleSize().width, d.getVisibleSize().height);
  // The line ends at the finger or the right edge, whichever is nearer; a start beyond that edge
  // makes this negative and gives no dots.
  const float end = std::min(vec.x, hi.x - start.x);
  for (int i = 0; float(i) * step < end; ++i) {
    const float x = float(i) * step;
    const eng::Vec2 p(start.x + x, start.y + x * slope);
    // A straight line that has left the screen at the top or bottom does not come back, so the
    // loop can stop.
    if (p.y < lo.y || p.y > hi.y) break;
    dots.push_back(p);
  }
  return dots;
}

void ControlLine::setShootLine(const eng::Vec2& start, const eng::Vec2& vec) {
  setVisible(true);
  clear();
  m_pDotLine->setVisible(true);
  m_pSwordPoint->setVisible(true);
  // The marker sits at the full aim point even where the dots were cut off or left out.
  m_pSwordPoint->setPosition(start + vec);
  const std::vector<eng::Vec2> dots = shootLineDots(start, vec);
  m_iDotCount = int(dots.size());
  if (!dots.empty()) m_pDotLine->drawPoints(dots.data(), unsigned(dots.size()), 3, eng::Color4F(0.5f, 0.8f, 0.8f, 0.1f));
}

void ControlLine::setHeavyLightShootLine(const eng::Vec2& point) {
  setVisible(true);
  clear();
  if (!m_pHeavyLight) {
    m_pHeavyLight = eng::StudioLoader::createNode(kHeavyLight);
    addChild(m_pHeavyLight);
    m_pHeavyMarks = eng::Node::create();
    addChild(m_pHeavyMarks);
  }
  m_pHeavyLight->setVisible(true);
  // The column follows the finger only sideways; its height is fixed.
  m_pHeavyLight->setPosition(point.x, 360);
  m_pHeavyMarks->removeAllChildren();
  TileMapManager* map = TileMapManager::getInstance();
  std::vector<eng::Vec2> tiles;
  // The marks come from the map's own search, one for each tile it returns, and are rebuilt on
  // every call.
  map->searchMultiDropPos(point, tiles, true);
  for (const eng::Vec2& tile : tiles) {
    eng::Sprite* mark = aidSprite(kHeavyMark);
    mark->setScaleY(0.7f);
    // Anchored at the bottom middle, so the mark stands on its tile position and grows upwards.
    mark->setAnchorPoint(eng::Vec2(0.5f, 0));
    mark->setPosition(map->positionForTileCoord(tile));
    m_pHeavyMarks->addChild(mark);
  }
}

void ControlLine::setHeavyGodShootLine(const eng::Vec2& start, const eng::Vec2& vec) {
  setVisible(true);
  clear();
  m_pHeavyGodMark->setVisible(true);
  m_pHeavyGodMark->setPosition(start + vec);
}

void ControlLine::setArraw(const eng::Vec2& from, const eng::Vec2& to) {
  clear();
  m_pArrow->setVisible(true);
  m_pArrowPoint->setVisible(true);
  const eng::Vec2 d = to - from;
  m_pArrow->setPosition(from);
  m_pArrow->setRotation(-std::atan2(d.y, d.x) * 57.29578f);
  const float width = m_pArrow->getContentSize().width;
  // Stretches the picture to span the distance exactly: a width of 200 and a distance of 300 give
  // 1.5. A width of 0 would divide by zero, so the arrow collapses instead.
  m_pArrow->setScaleX(width > 0 ? d.length() / width : 0);
  m_pArrowPoint->setPosition(to);
}

// ---------------------------------------------------------------- tips

void ControlLine::drawTipRemind(const std::string& text) {
  setVisible(true);
  m_pTipNode->setVisible(true);
  // The label needs UTF-8, while the texts arrive in GBK.
  if (m_pTipText) m_pTipText->setString(G_CodeConverter::getInstance()->GBKString2UTF8(text));
  if (!m_pTipTimeline->isAnimationInfoExists("appear")) {
    // Without its animation the tip would never end and aiming would stay blocked.
    scheduleOnce([this](float) { hideCrossRemind(); }, kTipFallbackTime, "hideCrossRemind");
    return;
  }
  m_pTipTimeline->play("appear", false);
  // Hiding hangs on the last frame, so the tip lasts exactly as long as its animation.
  m_pTipTimeline->setLastFrameCallFunc([this] { hideCrossRemind(); });
}

// The point is ignored: the tip keeps the place given in init.
void ControlLine::drawCrossRemind(const eng::Vec2&) { drawTipRemind(kNoSwordQi); }

void ControlLine::hideCrossRemind() {
  if (m_pTipNode) m_pTipNode->setVisible(false);
}

// The tip's visibility is itself the state, so clear() ends a tip as surely as hideCrossRemind
// does.
bool ControlLine::crossDrawing() const { return m_pTipNode && m_pTipNode->isVisible(); }
