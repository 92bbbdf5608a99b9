#pragma once
// The aiming aids: the dotted shot line with a sword-point marker at its
// end, the advanced heavy sword's light column with a marker on every tile
// it will strike, the spinning heavy god's ghost where it will appear, the
// steering arrow from the leading sword to the finger, and short tips
// ("剑气不足！") in the upper middle of the screen.
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {
class DrawNode;
class Sprite;
class Timeline;
namespace ui {
class Text;
}
}  // namespace eng

class ControlLine : public eng::Node {
 public:
  // The steering target is raised this much above the finger.
  static constexpr float s_ControlPointHeight = 0;
  static constexpr float kDotGap = 30;

  static ControlLine* create() { return eng::createAndInit<ControlLine>(); }
  bool init() override;

  void setShootLine(const eng::Vec2& start, const eng::Vec2& vec);
  void setHeavyLightShootLine(const eng::Vec2& point);
  void setHeavyGodShootLine(const eng::Vec2& start, const eng::Vec2& vec);
  void setArraw(const eng::Vec2& from, const eng::Vec2& to);
  // `text` is GBK, as the game keeps its texts.
  void drawTipRemind(const std::string& text);
  void drawCrossRemind(const eng::Vec2& point = eng::Vec2());
  void hideCrossRemind();
  bool crossDrawing() const;
  void clear();

  // The dots of a shot line from `start` along `vec`: one every 30 units
  // along the line, none when aiming up, down or backwards; only those on the
  // visible screen (the line stops at its edge), none for non-finite input.
  static std::vector<eng::Vec2> shootLineDots(const eng::Vec2& start, const eng::Vec2& vec);

  eng::DrawNode* getDotLine() const { return m_pDotLine; }
  eng::Node* getSwordPoint() const { return m_pSwordPoint; }
  eng::Node* getHeavyLight() const { return m_pHeavyLight; }
  eng::Node* getHeavyMarks() const { return m_pHeavyMarks; }
  eng::Sprite* getArrow() const { return m_pArrow; }
  eng::Sprite* getArrowPoint() const { return m_pArrowPoint; }
  eng::Sprite* getHeavyGodMark() const { return m_pHeavyGodMark; }
  eng::Node* getTipNode() const { return m_pTipNode; }
  eng::ui::Text* getTipText() const { return m_pTipText; }
  int getDotCount() const { return m_iDotCount; }

 private:
  eng::DrawNode* m_pDotLine = nullptr;
  eng::Node* m_pSwordPoint = nullptr;
  eng::Node* m_pHeavyLight = nullptr;
  eng::Node* m_pHeavyMarks = nullptr;
  eng::Sprite* m_pArrow = nullptr;
  eng::Sprite* m_pArrowPoint = nullptr;
  eng::Sprite* m_pHeavyGodMark = nullptr;
  eng::Node* m_pTipNode = nullptr;
  eng::Timeline* m_pTipTimeline = nullptr;
  eng::ui::Text* m_pTipText = nullptr;
  int m_iDotCount = 0;
};
