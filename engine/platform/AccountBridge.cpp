/*
 * Holds the installed account bridge and the two listeners as function-local statics, made on
 * first use, and passes the host's answers on to those listeners. An account id reaches the log
 * only in masked form.
 */
#include "engine/platform/AccountBridge.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace eng {

namespace {
std::unique_ptr<AccountBridge>& installed() {
  static std::unique_ptr<AccountBridge> b;
  return b;
}
AccountBridge::AccountCallback& loginListener() {
  static AccountBridge::AccountCallback cb;
  return cb;
}
AccountBridge::AccountCallback& restartListener() {
  static AccountBridge::AccountCallback cb;
  return cb;
}
}  // namespace

AccountBridge& AccountBridge::instance() {
  // Made only when needed, so a bridge installed beforehand keeps the host's from being built.
  if (!installed()) installed() = makeHostAccountBridge();
  return *installed();
}

// Destroys the previous bridge, so references from instance() must not be kept across this call.
// Installing null brings the host bridge back on next use.
void AccountBridge::install(std::unique_ptr<AccountBridge> bridge) { installed() = std::move(bridge); }

void AccountBridge::setListeners(AccountCallback loginSuccess, AccountCallback restart) {
  loginListener() = std::move(loginSuccess);
  restartListener() = std::move(restart);
}

void AccountBridge::notifyLoginSuccess(const std::string& accountId) {
  logInfo("account: login succeeded (%s)", maskedAccountId(accountId).c_str());
  // Calling an empty std::function would throw.
  if (loginListener()) loginListener()(accountId);
}

void AccountBridge::notifyRestart(const std::string& accountId) {
  logInfo("account: the account changed (%s)", maskedAccountId(accountId).c_str());
  if (restartListener()) restartListener()(accountId);
}

std::string AccountBridge::maskedAccountId(const std::string& accountId) {
  // FNV-1a, cut to 24 bits: enough to tell two reports apart, too little to
  // recover the id.
  uint32_t h = 2166136261u;
  // Unsigned arithmetic wraps modulo 2^32. The id "a" hashes to 0xe40c292c and is logged as
  // #0c292c.
  for (unsigned char ch : accountId) h = (h ^ ch) * 16777619u;
  char buf[48];
  std::snprintf(buf, sizeof buf, "id of %zu characters, #%06x", accountId.size(), unsigned(h & 0xffffff));
  return buf;
}

}  // namespace eng
