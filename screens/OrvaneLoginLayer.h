#pragma once
// The login screen: two account-service buttons and a guest button, the
// user-agreement check box with its panel, and the publishing-licence text.
// A first press after installation only shows the one-time data warning; a
// login needs the agreement ticked. Guest play (or the host's
// "PAVOLoginSuccess") leads to the title screen.
//
// Without an account service (the desktop) the two service buttons are
// greyed and pressing one says why in a short tip; the warning, which the
// host would show, is shown as such a tip too.
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

class LoadingShade;
namespace eng::ui {
class Text;
}

class OrvaneLoginLayer : public eng::Layer {
 public:
  static bool isInOrvaneLoginScene;  // a login layer exists
  static constexpr const char* kWarningText =
      "《Velmora》是单机游戏，数据无法同步到其他设备。卸载游戏会导致数据丢失。";
  static constexpr const char* kNoServiceText = "此版本没有账号服务，请选择游客登录";
  static constexpr const char* kNoServiceCaption = "桌面版暂无账号服务";

  static eng::Scene* createScene();
  static OrvaneLoginLayer* create() { return eng::createAndInit<OrvaneLoginLayer>(); }
  OrvaneLoginLayer();
  ~OrvaneLoginLayer() override;
  bool init() override;
  void onEnter() override;
  void onExit() override;

  void initBtn(eng::Node* root);
  void initAgreeMentPanel(eng::Node* root);
  void showAgreeMentPanel();
  // Widget touch handlers (run inside touch dispatch; scene changes only go
  // through the shade's call-back).
  void btnRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType kind);
  void agreeMentBtnRespondEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType kind);
  void selectedEvent(eng::Ref* sender, eng::ui::CheckBox::EventType kind);
  void gotoStartScene(eng::Ref* payload);

  // For the tests and the tools.
  eng::Node* getLoginRoot() const { return m_pLoginRoot; }
  eng::Node* getAgreeMentPanel() const { return m_pAgreeMentPanel; }
  eng::ui::CheckBox* getCheckBox() const { return m_pCheckBox; }
  bool getIsAgreed() const { return m_bIsAgreed; }
  bool isLeaving() const { return m_bIsLeaving; }
  // The tip shown last ("" when none was).
  const std::string& getTipText() const { return m_sTip; }

 private:
  void hook(eng::Node* group, const char* name);
  void showTip(const std::string& text);
  bool isServiceButton(const std::string& name) const;

  LoadingShade* m_pLoadingShade = nullptr;
  bool m_bIsLeaving = false;
  eng::Node* m_pLoginRoot = nullptr;
  bool m_bIsAgreed = false;
  eng::ui::CheckBox* m_pCheckBox = nullptr;
  eng::Node* m_pAgreeMentPanel = nullptr;
  eng::ui::Text* m_pTip = nullptr;
  std::string m_sTip;
};
