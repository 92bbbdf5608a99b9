/*
 * Shows an enemy's intended action as an animated icon beside a tinted bar that counts the round
 * down. The owner picks the look through setAction, while the bar's fill is driven by two
 * notifications received between onEnter and onExit: one refills it, the other starts or stops the
 * scheduled clock. The clock stores no elapsed time of its own but reads it back from the bar's
 * percentage.
 */
#include "enemies/ActionBar.h"

#include "common/GameNotifications.h"
#include "enemies/EnemyHpBar.h"
#include "engine/core/StringObject.h"
#include "engine/director/NotificationCenter.h"
#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/LoadingBar.h"

ASSET_CONTRACT(actionBar) {
  c.file("Enemy/ActionBar/ActionBar.csb")
      .animation("attackIn")
      .animation("forceAttackIn")
      .animation("waitIn")
      .animation("defenseIn")
      .animation("attackOut");
  c.file("CustomResource/Enemy/actionBar.png");
}

ActionBar* ActionBar::create(int width, int type) { return eng::createAndInit<ActionBar>(width, type); }

bool ActionBar::init(int width, int type) {
  if (!Node::init()) return false;
  const bool boss = type == EnemyHpBar::e_bossHp;
  m_pTimeBar = eng::ui::LoadingBar::create("CustomResource/Enemy/actionBar.png", 100);
  m_pTimeBar->setDirection(eng::ui::LoadingBar::Direction::RIGHT);
  m_pTimeBar->setAnchorPoint(eng::Vec2(1, 0.5f));
  // The anchor is the bar's right end, so the bar extends leftwards from here. With width 100 that
  // end sits at x = 49 and the icon at x = 50.
  m_pTimeBar->setPosition(float(width / 2 - 1), boss ? -3.f : -2.f);
  m_pTimeBar->setScaleX(float(width / 2 - 1));
  if (boss) m_pTimeBar->setScaleY(1.5f);
  addChild(m_pTimeBar);

  const char* icon = "Enemy/ActionBar/ActionBar.csb";
  eng::Node* iconNode = eng::StudioLoader::createNode(icon);
  iconNode->setPosition(float(width / 2), boss ? 3.f : 0.f);
  if (boss) iconNode->setScale(1.2f);
  addChild(iconNode);
  m_pIconTimeline = eng::StudioLoader::createTimeline(icon);
  iconNode->runAction(m_pIconTimeline);

  // Comes last because it uses both the bar and the icon timeline made above.
  setAction(e_actionWait);
  return true;
}

void ActionBar::onEnter() {
  Node::onEnter();
  auto& nc = eng::NotificationCenter::instance();
  nc.addObserver(this, GameNotifications::refreshBar, [this](eng::Ref* p) { refreshBar(p); });
  nc.addObserver(this, GameNotifications::switchUpdateBar, [this](eng::Ref* p) { switchUpdateBar(p); });
}

void ActionBar::onExit() {
  eng::NotificationCenter::instance().removeAllObservers(this);
  Node::onExit();
}

void ActionBar::setAction(ActionBarType type) {
  m_pTimeBar->setVisible(true);
  auto show = [this](const char* animation, eng::Color3B tint) {
    m_pIconTimeline->play(animation, false);
    m_pTimeBar->setColor(tint);
  };
  switch (type) {
    case e_actionAttack: show("attackIn", {255, 96, 96}); break;
    case e_actionForceAttack: show("forceAttackIn", {255, 96, 96}); break;
    case e_actionWait: show("waitIn", {70, 214, 90}); break;
    case e_actionDefense: show("defenseIn", {255, 188, 73}); break;
    case e_actionNone:
      // m_eCurAction still holds the previous action here, since it is overwritten after the
      // switch.
      if (m_eCurAction == e_actionAttack) {
        m_pIconTimeline->play("attackOut", false);
        m_pTimeBar->setVisible(false);
      } else if (m_eCurAction == e_actionNone) {
        m_pTimeBar->setVisible(false);
      }
      break;
  }
  m_eCurAction = type;
}

void ActionBar::refreshBar(eng::Ref*) { m_pTimeBar->setPercent(100); }

void ActionBar::switchUpdateBar(eng::Ref* payload) {
  // Once one notification has been handled, later ones are ignored for the life of this bar,
  // whatever their payload.
  if (m_bSwitchHandled) return;
  m_bSwitchHandled = true;
  auto* s = dynamic_cast<eng::StringObject*>(payload);
  if (s && s->getString() == "true") schedule([this](float dt) { updateBarClock(dt); }, "updateBarClock");
  else unschedule("updateBarClock");
}

void ActionBar::updateBarClock(float dt) {
  const float p = m_pTimeBar->getPercent();
  if (p <= 0) return;
  // Turns the percentage into elapsed seconds, adds dt and converts back: at 50 percent 4 s have
  // passed, so dt = 0.4 gives 4.4 of 8 s and leaves 45 percent.
  m_pTimeBar->setPercent(100 - ((100 - p) / 100 * kRoundSeconds + dt) / kRoundSeconds * 100);
}
