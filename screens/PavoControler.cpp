/*
 * Passes login requests from the screens to the account bridge and brings the host's answers back
 * into the game. Requests are plain forwards; an answer first records the account id in
 * GlobalOperationsManager, then either posts PAVOLoginSuccess, which the login screen observes, or
 * opens the login screen after an account change.
 */
#include "screens/PavoControler.h"

#include "app/GlobalOperationsManager.h"
#include "common/GameNotifications.h"
#include "engine/core/StringObject.h"
#include "engine/director/Director.h"
#include "engine/director/NotificationCenter.h"
#include "engine/platform/AccountBridge.h"
#include "screens/OrvaneLoginLayer.h"

PavoControler* PavoControler::m_pControler = nullptr;

namespace {
// The "PAVOLoginSuccess" payload: the account id, which describes itself
// masked, so that a trace never prints it.
class AccountIdPayload : public eng::StringObject {
 public:
  static AccountIdPayload* create(const std::string& id) {
    auto* p = new AccountIdPayload(id);
    p->autorelease();
    return p;
  }
  // Masks the description only; getString still returns the full id.
  std::string describe() const override { return eng::AccountBridge::maskedAccountId(getString()); }

 private:
  explicit AccountIdPayload(const std::string& id) : StringObject(id) {}
};
}  // namespace

PavoControler* PavoControler::getInstance() {
  if (!m_pControler) m_pControler = new PavoControler();
  return m_pControler;
}

void PavoControler::LarkLogin() { eng::AccountBridge::instance().larkLogin(); }
void PavoControler::TernLogin() { eng::AccountBridge::instance().ternLogin(); }
bool PavoControler::AutoLogin() { return eng::AccountBridge::instance().autoLogin(); }
void PavoControler::LogOut() { eng::AccountBridge::instance().logout(); }
bool PavoControler::HasAccountService() const { return eng::AccountBridge::instance().hasAccountService(); }

// The text is ignored here because the host has its own wording. The bridge is told of the first
// login even when the result is false.
bool PavoControler::PopWarningWindow(const std::string&) {
  eng::AccountBridge& bridge = eng::AccountBridge::instance();
  bridge.setIsFirstLogin();
  return bridge.showsFirstLoginWarning();
}

void PavoControler::LoginSuccess(const std::string& id) {
  // Recorded before the notification, so that an observer reading the id finds the new one.
  GlobalOperationsManager::setPlayerOpenId(id);
  eng::NotificationCenter::instance().postNotification(GameNotifications::PAVOLoginSuccess,
                                                       AccountIdPayload::create(id));
}

void PavoControler::RestartGame(const std::string& id) {
  GlobalOperationsManager::setPlayerOpenId(id);
  // With a login layer already alive, only the id changes and the player stays on that screen.
  if (!OrvaneLoginLayer::isInOrvaneLoginScene)
    eng::Director::instance().replaceScene(OrvaneLoginLayer::createScene());
}
