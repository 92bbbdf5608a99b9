/*
 * Builds a ParticleConfig from XML. loadParticleFile reads the text, parseParticleText checks its
 * encoding, its XML and its top element in that order, and readEmitter fills the fields. Problems
 * travel up as a message, which loadParticleFile logs with the path; parseParticleText leaves
 * reporting to its caller.
 */
#include "engine/particles/ParticleReader.h"

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace eng {

// Absent attributes leave `c` as it came in, so the caller's values serve as defaults. There is no
// check after each read, because the reader goes quiet after the first error.
void readEmitter(const pugi::xml_node& el, const std::string& text, ParticleConfig& c, ParseError& err) {
  AttributeReader r(el, text, err);
  constexpr float kTime = 1e4f, kBig = limits::kMaxCoordinate;
  if (r.has("duration")) {
    r.num("duration", c.duration, -1, kTime);
    // The range above has to admit -1 and so lets -0.5 through as well; this refuses the values
    // between -1 and 0.
    if (c.duration < 0 && c.duration != -1) r.fail("attribute 'duration' should be -1 (forever) or >= 0");
  }
  r.integer("max", c.totalParticles, 0, limits::kMaxParticles);
  // The -1 default cannot be written in a file, as the lowest value accepted is 0; leaving the
  // attribute out keeps it.
  if (r.has("rate")) r.num("rate", c.emissionRate, 0, 1e5f);
  r.num("life", c.life, 0, kTime);
  r.num("life-var", c.lifeVar, 0, kTime);
  r.num("angle", c.angle, -kBig, kBig);
  r.num("angle-var", c.angleVar, 0, kBig);
  r.num("speed", c.speed, -kBig, kBig);
  r.num("speed-var", c.speedVar, 0, kBig);
  r.vec2("gravity", c.gravity);
  r.num("radial-accel", c.radialAccel);
  r.num("radial-accel-var", c.radialAccelVar, 0, kBig);
  r.num("tangential-accel", c.tangentialAccel);
  r.num("tangential-accel-var", c.tangentialAccelVar, 0, kBig);
  r.vec2("pos-var", c.posVar);
  r.num("start-size", c.startSize, 0, 1e4f);
  r.num("start-size-var", c.startSizeVar, 0, 1e4f);
  if (r.has("end-size")) {
    r.num("end-size", c.endSize, -1, 1e4f);
    if (c.endSize < 0 && c.endSize != -1) r.fail("attribute 'end-size' should be -1 (same as start) or >= 0");
  }
  r.num("end-size-var", c.endSizeVar, 0, 1e4f);
  r.num("start-spin", c.startSpin);
  r.num("start-spin-var", c.startSpinVar, 0, kBig);
  r.num("end-spin", c.endSpin);
  r.num("end-spin-var", c.endSpinVar, 0, kBig);
  r.color4f("start-color", c.startColor);
  r.color4f("start-color-var", c.startColorVar);
  r.color4f("end-color", c.endColor);
  r.color4f("end-color-var", c.endColorVar);
  int type = int(c.positionType);
  // The words follow the order of ParticlePositionType: "grouped" has index 2, the value of
  // GROUPED.
  if (r.choice("position-type", {"free", "relative", "grouped"}, type)) c.positionType = ParticlePositionType(type);
  r.boolean("alpha-gradient", c.startAlphaGradient);
  r.boolean("rotate-with-system", c.rotateWithSystem);
  r.assetPath("texture", c.texture);
  int blend = c.additive ? 1 : 0;
  if (r.choice("blend", {"normal", "additive"}, blend)) c.additive = blend == 1;
  // Must come after every read above, or a valid attribute would be reported as unknown. A new
  // attribute needs its read before this call.
  r.finish();
  // Under parse_default, comments and blank text create no nodes, so they are accepted; other text
  // counts as a child and is refused.
  if (!err && el.first_child()) r.fail("takes no child elements");
}

std::optional<ParticleConfig> parseParticleText(const std::string& text, std::string& error) {
  size_t bad = 0;
  // Comes before parsing because pugixml is told that the text is UTF-8 and does not verify it.
  if (!isValidUtf8(text, &bad)) {
    error = "not valid UTF-8 at byte " + std::to_string(bad);
    return std::nullopt;
  }
  pugi::xml_document doc;
  auto res = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!res) {
    error = "not well-formed XML at byte " + std::to_string(res.offset) + ": " + res.description();
    return std::nullopt;
  }
  pugi::xml_node root = doc.document_element();
  if (std::string(root.name()) != "emitter") {
    error = "the top element should be <emitter>, not <" + std::string(root.name()) + ">";
    return std::nullopt;
  }
  ParticleConfig c;
  ParseError err;
  readEmitter(root, text, c, err);
  if (err) {
    error = err.message;
    return std::nullopt;
  }
  return c;
}

std::optional<ParticleConfig> loadParticleFile(const std::string& path) {
  auto text = FileUtils::readText(path);  // logs its own line when missing
  if (!text) return std::nullopt;
  std::string error;
  auto c = parseParticleText(*text, error);
  if (!c) logError("particles: %s: %s", path.c_str(), error.c_str());
  return c;
}

}  // namespace eng
