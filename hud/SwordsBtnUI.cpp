#include "hud/SwordsBtnUI.h"

#include <algorithm>
#include <cmath>

#include "app/GlobalOperationsManager.h"
#include "engine/actions/Actions.h"

float SwordsBtnUI::s_iSoulNum = 0;

namespace {
constexpr float kPanelDrop = 200;     // how far the row slides out of view
constexpr float kPanelSlide = 0.1f;   // seconds
constexpr float kContainerDrop = 70;  // the soul container outside the tower
}  // namespace

SwordsBtnUI* SwordsBtnUI::create(eng::Node* uiRoot) {
  auto* b = new SwordsBtnUI();
  if (b->initWithRoot(uiRoot)) {
    b->autorelease();
    return b;
  }
  delete b;
  return nullptr;
}

bool SwordsBtnUI::initWithRoot(eng::Node*) { return Node::init(); }

void SwordsBtnUI::start(LevelKind area, eng::Node* uiRoot) {
  clear();
  if (uiRoot) {
    const char* const panels[] = {"level1Btn", "level2Btn", "level3Btn"};
    const int keep = area == e_village ? 0 : area == e_demonTower ? 2 : 1;
    for (int i = 0; i < 3; ++i) {
      eng::Node* panel = uiRoot->getChildByName(panels[i]);
      if (!panel) continue;
      if (i != keep) {
        panel->removeFromParent();
        continue;
      }
      m_pBtnPanel = panel;
      m_panelHome = panel->getPosition();
      if (GlobalOperationsManager::s_is21SceneRatio)
        panel->setScaleX(panel->getScaleX() * GlobalOperationsManager::s_fFixRatio);
    }
  }
  chooseBtn(e_swordsBtn);

  eng::Node* container = uiRoot ? uiRoot->getChildByName("soulContainer") : nullptr;
  if (!container) return;
  if (GlobalOperationsManager::s_is21SceneRatio)
    container->setScaleX(container->getScaleX() * GlobalOperationsManager::s_fFixRatio);
  if (area == e_demonTower) m_soulContainerPos = container->getPosition();
  else container->setPositionY(container->getPositionY() - kContainerDrop);
}

void SwordsBtnUI::chooseBtn(ButtonType type) {
  if (type >= e_swordsBtn && type <= e_godHeavyBtn) m_eChooseKind = SwordsKind(int(type));
}

void SwordsBtnUI::popDownBtn(bool up) {
  if (!m_pBtnPanel) return;
  const float target = up ? m_panelHome.y : m_panelHome.y - kPanelDrop;
  if (m_pBtnPanel->getPositionY() == target) return;
  const eng::Vec2 from = up ? m_panelHome - eng::Vec2(0, kPanelDrop) : m_panelHome;
  m_pBtnPanel->stopAllActions();
  m_pBtnPanel->setPosition(from);
  m_pBtnPanel->runAction(eng::MoveTo::create(kPanelSlide, eng::Vec2(m_panelHome.x, target)));
}

void SwordsBtnUI::clear() {
  if (m_pBtnPanel) m_pBtnPanel->stopAllActions();
  m_pBtnPanel = nullptr;
}

void SwordsBtnUI::addEnemySoul(float amount) {
  if (!std::isfinite(amount)) return;
  s_iSoulNum = std::clamp(s_iSoulNum + amount, 0.f, kMaxSouls);
}

void SwordsBtnUI::clearEnemySoul() {
  s_iSoulNum = 0;
  chooseBtn(e_swordsBtn);
}
