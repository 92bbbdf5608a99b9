#include "engine/platform/AccountBridge.h"

// The desktop has no account service.
std::unique_ptr<eng::AccountBridge> eng::makeHostAccountBridge() { return std::make_unique<DesktopAccountBridge>(); }
