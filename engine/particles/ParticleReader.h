#pragma once
// Reads our particle format: one <emitter> element whose attributes are the
// fields of ParticleConfig (see docs/studio-format.md). Particle files keep the
// paths the game names ("player/help/soul.plist") and hold this XML.
#include <optional>
#include <string>

#include "engine/particles/AttributeReader.h"
#include "engine/particles/ParticleConfig.h"

namespace eng {

// Reads an <emitter> element into `out`; problems go to `err`.
void readEmitter(const pugi::xml_node& emitter, const std::string& text, ParticleConfig& out, ParseError& err);

// A whole particle file held in `text`. On failure returns nullopt and sets `error`.
std::optional<ParticleConfig> parseParticleText(const std::string& text, std::string& error);

// By asset path. On failure logs one line naming the path and returns nullopt.
std::optional<ParticleConfig> loadParticleFile(const std::string& path);

}  // namespace eng
