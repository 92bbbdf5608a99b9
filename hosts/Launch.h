#pragma once
// What the executable asks of the game: its application object, the set-up
// of the options that concern the game (data directory, bot, audio capture),
// and the viewer for art review.
#include <memory>

#include "engine/director/Director.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Host.h"

namespace velmora {

void prepareLaunch(const eng::CommandLine& cl, eng::HostConfig& cfg);
std::unique_ptr<eng::Application> makeApplication(const eng::CommandLine& cl);
// Last words of a run (the bot's verdict); returns the exit code.
int finishLaunch(int rc);
int runViewer(const eng::CommandLine& cl, const eng::HostConfig& cfg);

}  // namespace velmora
