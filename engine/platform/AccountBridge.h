#pragma once
// The host's account service, as the game sees it. On Android the host
// activity carries out the service logins (see docs/android.md); the desktop
// has no account service at all, so only guest play is offered there.
//
// The host answers asynchronously: a successful login or an account change
// comes back through the listeners set with setListeners, always on the
// game's thread. Account identifiers are never written to the log in the
// clear (use maskedAccountId).
#include <functional>
#include <memory>
#include <string>

namespace eng {

class AccountBridge {
 public:
  virtual ~AccountBridge() = default;

  // The bridge in use: the one installed, else this build's host bridge
  // (makeHostAccountBridge).
  static AccountBridge& instance();
  static void install(std::unique_ptr<AccountBridge> bridge);

  // Whether service logins (and an automatic login) can happen at all.
  virtual bool hasAccountService() const = 0;
  // Whether the host shows the one-time data warning itself.
  virtual bool showsFirstLoginWarning() const = 0;

  // Each returns false when the host could not be asked (nothing happened).
  virtual bool setIsFirstLogin() = 0;
  virtual bool larkLogin() = 0;
  virtual bool ternLogin() = 0;
  // True only when the host reports a saved login.
  virtual bool autoLogin() = 0;
  virtual bool logout() = 0;
  // Hands the host's answers that came in on another thread to the
  // listeners; the window host calls it once a frame, on the game's thread.
  virtual void pollHostCalls() {}

  // What the host calls back with (login succeeded; the account changed).
  using AccountCallback = std::function<void(const std::string& accountId)>;
  static void setListeners(AccountCallback loginSuccess, AccountCallback restart);
  static void notifyLoginSuccess(const std::string& accountId);
  static void notifyRestart(const std::string& accountId);

  // A form of an account id fit for a log line: its length and a short hash.
  static std::string maskedAccountId(const std::string& accountId);
};

// No account service: every call does nothing and says so by returning false.
class DesktopAccountBridge : public AccountBridge {
 public:
  bool hasAccountService() const override { return false; }
  bool showsFirstLoginWarning() const override { return false; }
  bool setIsFirstLogin() override { return false; }
  bool larkLogin() override { return false; }
  bool ternLogin() override { return false; }
  bool autoLogin() override { return false; }
  bool logout() override { return false; }
};

// This build's bridge: the Android one (android/) or the desktop one
// (desktop/); CMake compiles one of the two folders (VELMORA_ANDROID).
std::unique_ptr<AccountBridge> makeHostAccountBridge();

}  // namespace eng
