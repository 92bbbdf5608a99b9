/*
 * Connects the front screens to the rest of the game. The router gets functions that build a new
 * title or ending scene at each call, and the account listeners look up PavoControler only when an
 * answer arrives.
 */
#include "screens/FrontScreens.h"

#include "common/ScreenRouter.h"
#include "engine/platform/AccountBridge.h"
#include "screens/GameStartLayer.h"
#include "screens/GameWinLayer.h"
#include "screens/LogoLayer.h"
#include "screens/PavoControler.h"

void registerFrontScreens() {
  ScreenRouter::title = [] { return GameStartLayer::createScene(); };
  ScreenRouter::ending = [] { return GameWinLayer::createScene(); };
  eng::AccountBridge::setListeners([](const std::string& id) { PavoControler::getInstance()->LoginSuccess(id); },
                                   [](const std::string& id) { PavoControler::getInstance()->RestartGame(id); });
}

eng::Scene* makeFirstScreen() { return LogoLayer::createScene(); }
