#pragma once
// The game's side of the account logins: one instance without state that
// forwards to the host's account bridge (eng::AccountBridge). The host
// answers through LoginSuccess and RestartGame, which start-up connects to
// the bridge's listeners (registerFrontScreens).
#include <string>

class PavoControler {
 public:
  static PavoControler* getInstance();

  void LarkLogin();
  void TernLogin();
  void GuestLogin() {}
  bool AutoLogin();
  bool IsTernInstall() const { return false; }
  void LogOut();
  // Tells the host to show its one-time data warning. False when the host
  // has no such warning (the desktop): the caller then shows `text` itself.
  bool PopWarningWindow(const std::string& text);
  // Whether the two service logins can be used in this build.
  bool HasAccountService() const;

  // Entry points of the host: the account `id` logged in / the account changed.
  // Run on the game's thread, from the bridge's poll in the frame loop.
  void LoginSuccess(const std::string& id);
  void RestartGame(const std::string& id);

  static PavoControler* m_pControler;

 private:
  PavoControler() = default;
};
