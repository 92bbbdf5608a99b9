#pragma once
// What the executable asks of the game: its application object, the set-up
// of the options that concern the game (data directory, bot, audio capture),
// and the viewer for art review.
#include <memory>
#include <string>

#include "engine/director/Director.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Host.h"

namespace velmora {

// Data directory, audio, bot, --record header.
void prepareLaunch(const eng::CommandLine& cl, eng::HostConfig& cfg, const std::string& version);
// A recorded touch script brings its seed, area and level (unless the
// command line gives them); a different version or level map is told in one
// line before the replay starts.
void adoptRecordedRun(eng::CommandLine& cl, const eng::TouchScript& script, const std::string& version);
std::unique_ptr<eng::Application> makeApplication(const eng::CommandLine& cl);
// Last words of a run (the bot's verdict); returns the exit code.
int finishLaunch(int rc);
int runViewer(const eng::CommandLine& cl, const eng::HostConfig& cfg);

}  // namespace velmora
