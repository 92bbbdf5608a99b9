/*
 * Turns the XML text of a scene into a StudioDoc: a tree of NodeDesc plus timeline data.
 * parseStudioText checks the encoding, the XML and the top element, then hands the node element to
 * readNode and the timeline element to readTimeline. readNode sets defaults, reads attributes and
 * calls readChildren, which calls readNode again for nested nodes. One Context goes through the
 * node walk with the budgets used so far and the shared ParseError; once that is set, the loops
 * stop and the document is emptied.
 */
#include "engine/studio/StudioReader.h"

#include <cstring>

#include "engine/particles/ParticleReader.h"

namespace eng {

namespace {

struct KindName {
  const char* name;
  StudioKind kind;
};
const KindName kKinds[] = {
    {"node", StudioKind::NODE},         {"bone", StudioKind::BONE},     {"size", StudioKind::SIZE},
    {"sprite", StudioKind::SPRITE},     {"text", StudioKind::TEXT},     {"button", StudioKind::BUTTON},
    {"checkbox", StudioKind::CHECKBOX}, {"loadingbar", StudioKind::LOADINGBAR}, {"image", StudioKind::IMAGE},
    {"panel", StudioKind::PANEL},       {"widget", StudioKind::WIDGET}, {"particle", StudioKind::PARTICLE},
    {"ref", StudioKind::REF},
};

// Budgets per file, so that a small file cannot ask for huge amounts of work.
constexpr int kMaxShapes = 20000;
constexpr size_t kMaxPoints = 200000;
constexpr int kMaxEmitters = 500;
constexpr long kMaxParticlesPerFile = 100000;

// The counters run over the whole file and are not reset between nodes, so a file cannot get round
// a limit by spreading its shapes. The text and the error are held by reference and must outlive
// this.
struct Context {
  const std::string& text;
  ParseError& err;
  LineIndex lines;
  int nodes = 0;
  int shapes = 0;
  size_t points = 0;
  int emitters = 0;
  long particles = 0;
};

// This list has to match the branches in readShape, where the last one takes any remaining tag as
// a gradient.
bool isShape(const char* tag) {
  for (const char* s : {"rect", "roundrect", "circle", "polygon", "line", "gradient"})
    if (std::strcmp(tag, s) == 0) return true;
  return false;
}

void readShape(const pugi::xml_node& el, Context& cx, LookDesc& look) {
  AttributeReader r(el, cx.text, cx.err);
  // The count goes up before the check, so shape 20000 is read and shape 20001 fails.
  if (++cx.shapes > kMaxShapes) return r.fail("is one shape too many (at most 20000 per file)");
  ShapeDesc s;
  const std::string tag = el.name();
  Vec2 at, size;
  // Without a 'size' the box stays 0x0, which boxIn later takes as the owner's full size.
  auto box = [&] {
    r.vec2("at", at);
    if (r.vec2("size", size) && (size.x < 0 || size.y < 0)) r.fail("has a negative size");
    s.box = Rect(at.x, at.y, size.x, size.y);
  };
  auto paint = [&] {
    // The results tell whether each colour was given: a stroke alone leaves the shape hollow, and
    // with neither it is filled.
    s.hasFill = r.color4b("fill", s.fill);
    s.hasStroke = r.color4b("stroke", s.stroke);
    r.num("stroke-width", s.strokeWidth, 0, 1000);
    if (!s.hasFill && !s.hasStroke) s.hasFill = true;  // plain white fill
  };
  if (tag == "rect") {
    s.kind = ShapeDesc::Kind::RECT;
    box();
    paint();
  } else if (tag == "roundrect") {
    s.kind = ShapeDesc::Kind::ROUNDRECT;
    box();
    r.num("radius", s.radius, 0, limits::kMaxCoordinate);
    paint();
  } else if (tag == "circle") {
    s.kind = ShapeDesc::Kind::CIRCLE;
    s.hasCenter = r.vec2("center", s.center);
    r.num("radius", s.radius, 0, limits::kMaxCoordinate);
    paint();
  } else if (tag == "polygon") {
    s.kind = ShapeDesc::Kind::POLYGON;
    // The failed() check keeps an error about a malformed list from being followed by one that
    // calls it missing.
    if (!r.points("points", s.points, 3) && !r.failed()) r.fail("needs 'points' (at least three)");
    paint();
  } else if (tag == "line") {
    s.kind = ShapeDesc::Kind::LINE;
    Vec2 a, b;
    if (!r.vec2("from", a) && !r.failed()) r.fail("needs 'from'");
    if (!r.vec2("to", b) && !r.failed()) r.fail("needs 'to'");
    s.points = {a, b};
    r.num("width", s.width, 0, 1000);
    // A line is drawn in its fill colour, so 'color' lands in fill and hasFill is set here instead
    // of in paint.
    s.hasFill = true;
    r.color4b("color", s.fill);
  } else {  // gradient
    s.kind = ShapeDesc::Kind::GRADIENT;
    box();
    s.from = {255, 255, 255, 255};
    s.to = {0, 0, 0, 255};
    r.color4b("from", s.from);
    r.color4b("to", s.to);
    int dir = 0;
    if (r.choice("direction", {"vertical", "horizontal"}, dir)) s.vertical = dir == 0;
  }
  r.finish();
  if (!r.failed() && el.first_child()) r.fail("takes no child elements");
  // A line adds its two points here too. The sum is per file, and exactly 200000 points still
  // pass.
  cx.points += s.points.size();
  if (!r.failed() && cx.points > kMaxPoints) r.fail("brings the file over 200000 polygon points");
  look.shapes.push_back(std::move(s));
}

// A state group (<normal>, <pressed>, <disabled>, <background>, <cross>): shapes only.
void readLookGroup(const pugi::xml_node& el, Context& cx, LookDesc& look) {
  // Shapes are appended to what the look already holds, so two groups of the same name add up.
  AttributeReader r(el, cx.text, cx.err);
  r.assetPath("image", look.image);
  r.finish();
  for (pugi::xml_node c : el.children()) {
    if (cx.err || c.type() != pugi::node_element) continue;
    if (isShape(c.name())) readShape(c, cx, look);
    else AttributeReader(c, cx.text, cx.err).fail(std::string("is not a shape (inside <") + el.name() + ">)");
  }
}

// Sets a bit in given for each attribute present, so later code can tell a value written in the
// file from a default, even when both are equal.
void readCommon(AttributeReader& r, NodeDesc& n) {
  using G = NodeDesc::Given;
  auto mark = [&](bool given, uint32_t bit) { if (given) n.given |= bit; };
  mark(r.str("name", n.name), G::G_NAME);
  mark(r.str("id", n.id), G::G_ID);
  mark(r.integer("tag", n.tag, -2147483647, 2147483647), G::G_TAG);
  mark(r.vec2("pos", n.pos), G::G_POS);
  mark(r.vec2("anchor", n.anchor), G::G_ANCHOR);
  float rot = 0;
  // Both axes get the one angle. rot-skew is read afterwards and wins: rot 30 with rot-skew 10 and
  // 20 ends as 10 and 20.
  if (r.num("rot", rot)) n.rotX = n.rotY = rot, n.given |= G::G_ROT;
  Vec2 rs;
  if (r.vec2("rot-skew", rs)) n.rotX = rs.x, n.rotY = rs.y, n.given |= G::G_ROT;
  mark(r.scale("scale", n.scale), G::G_SCALE);
  mark(r.vec2("skew", n.skew), G::G_SKEW);
  mark(r.integer("z", n.z, -1000000, 1000000), G::G_Z);
  mark(r.boolean("visible", n.visible), G::G_VISIBLE);
  int o = 255;
  if (r.integer("opacity", o, 0, 255)) n.opacity = uint8_t(o), n.given |= G::G_OPACITY;
  mark(r.color3b("color", n.color), G::G_COLOR);
  Vec2 size;
  if (r.vec2("size", size)) {
    if (size.x < 0 || size.y < 0) r.fail("has a negative size");
    n.size = Size(size.x, size.y);
    n.given |= G::G_SIZE;
  }
  mark(r.boolean("cascade-opacity", n.cascadeOpacity), G::G_CASCADE_OPACITY);
  mark(r.boolean("cascade-color", n.cascadeColor), G::G_CASCADE_COLOR);
}

// Has to run before the attributes are read, since a missing attribute leaves the value set here.
// It sets no bits in given, so the 50x50 of a size node still counts as not given by the file.
void applyKindDefaults(NodeDesc& n) {
  switch (n.kind) {
    case StudioKind::NODE: case StudioKind::BONE: case StudioKind::PANEL: case StudioKind::REF: break;
    default: n.anchor = {0.5f, 0.5f}; break;
  }
  if (n.kind == StudioKind::SIZE) n.size = Size(50, 50);
  n.touchEnabled = n.kind == StudioKind::BUTTON || n.kind == StudioKind::CHECKBOX;
}

// The attributes that belong to one kind.
void readKindAttributes(AttributeReader& r, NodeDesc& n) {
  switch (n.kind) {
    case StudioKind::SPRITE:
      r.assetPath("image", n.look.image);
      break;
    case StudioKind::IMAGE:
      r.assetPath("image", n.look.image);
      r.boolean("touch", n.touchEnabled);
      break;
    case StudioKind::TEXT:
      r.str("text", n.text);
      r.num("font-size", n.fontSize, 1, 1000);
      r.color4b("text-color", n.textColor);
      r.assetPath("font", n.font);
      r.boolean("touch", n.touchEnabled);
      break;
    case StudioKind::BUTTON:
      r.assetPath("normal", n.look.image);
      r.assetPath("pressed", n.pressed.image);
      r.assetPath("disabled", n.disabled.image);
      r.str("title", n.text);
      r.num("font-size", n.fontSize, 1, 1000);
      r.color4b("text-color", n.textColor);
      r.assetPath("font", n.font);
      r.boolean("enabled", n.enabled);
      r.boolean("touch", n.touchEnabled);
      break;
    case StudioKind::CHECKBOX:
      r.assetPath("background", n.look.image);
      r.assetPath("cross", n.cross.image);
      r.boolean("selected", n.selected);
      r.boolean("enabled", n.enabled);
      r.boolean("touch", n.touchEnabled);
      break;
    case StudioKind::LOADINGBAR: {
      r.assetPath("image", n.look.image);
      Color4B fill;
      // The fill becomes an ordinary shape without a size, so boxIn spreads it over the owner's
      // box. It is not counted in the shape budget, but a node adds at most one this way.
      if (r.color4b("fill", fill)) {
        ShapeDesc s;
        s.hasFill = true;
        s.fill = fill;
        n.look.shapes.push_back(s);
      }
      r.num("percent", n.percent, 0, 100);
      int dir = 0;
      if (r.choice("direction", {"left", "right"}, dir)) n.barRight = dir == 1;
      break;
    }
    case StudioKind::PANEL: {
      Color4B fill;
      // This runs before readChildren, so the fill is first in the list and shape children come
      // after it.
      if (r.color4b("fill", fill)) {
        ShapeDesc s;
        s.hasFill = true;
        s.fill = fill;
        n.look.shapes.push_back(s);
      }
      r.boolean("touch", n.touchEnabled);
      break;
    }
    case StudioKind::WIDGET:
      r.boolean("touch", n.touchEnabled);
      r.boolean("enabled", n.enabled);
      break;
    // Whether 'file' may be missing is checked in readNode: at once for a ref, but after the
    // children for a particle, as an emitter can stand in for it.
    case StudioKind::PARTICLE:
    case StudioKind::REF:
      r.assetPath("file", n.file);
      break;
    default: break;
  }
}

std::unique_ptr<NodeDesc> readNode(const pugi::xml_node& el, Context& cx, int depth);

// Child nodes may go inside every kind but a ref; shapes, state groups and emitters only inside
// the kinds tested below. Nothing is returned, so the caller must look at cx.err.
void readChildren(const pugi::xml_node& el, Context& cx, NodeDesc& n, int depth) {
  for (pugi::xml_node c : el.children()) {
    if (cx.err) return;
    if (c.type() != pugi::node_element) continue;
    const std::string tag = c.name();
    AttributeReader cr(c, cx.text, cx.err);
    StudioKind childKind;
    const bool looksShapes = n.kind == StudioKind::SPRITE || n.kind == StudioKind::IMAGE || n.kind == StudioKind::PANEL;
    if (studioKindFromName(c.name(), childKind)) {
      if (n.kind == StudioKind::REF) return cr.fail("cannot go inside a <ref>");
      auto child = readNode(c, cx, depth + 1);
      if (child) n.children.push_back(std::move(child));
    } else if (isShape(c.name()) && looksShapes) {
      readShape(c, cx, n.look);
    } else if (n.kind == StudioKind::BUTTON && (tag == "normal" || tag == "pressed" || tag == "disabled")) {
      readLookGroup(c, cx, tag == "normal" ? n.look : tag == "pressed" ? n.pressed : n.disabled);
    } else if (n.kind == StudioKind::CHECKBOX && (tag == "background" || tag == "cross")) {
      readLookGroup(c, cx, tag == "background" ? n.look : n.cross);
    } else if (n.kind == StudioKind::PARTICLE && tag == "emitter") {
      if (n.emitter || !n.file.empty()) return cr.fail("comes on top of another emitter or a 'file'");
      auto config = std::make_shared<ParticleConfig>();
      readEmitter(c, cx.text, *config, cx.err);
      // Totals are summed over the file: 20 emitters of 5000 pass, and one more particle fails. An
      // error from readEmitter is kept as it is.
      cx.particles += config->totalParticles;
      if (!cx.err && cx.particles > kMaxParticlesPerFile) cr.fail("brings the file over 100000 particles");
      n.emitter = std::move(config);
    } else {
      cr.fail(std::string("is not allowed inside <") + el.name() + ">");
    }
  }
}

// A null result means failure, with the reason in cx.err. The limits are checked before the node
// is allocated, and the depth limit also bounds the recursion with readChildren; the root has
// depth 0.
std::unique_ptr<NodeDesc> readNode(const pugi::xml_node& el, Context& cx, int depth) {
  AttributeReader r(el, cx.text, cx.err);
  if (depth > limits::kMaxDepth) return r.fail("is nested too deep (more than 64 levels)"), nullptr;
  if (++cx.nodes > limits::kMaxNodes) return r.fail("is one node too many (at most 20000 per file)"), nullptr;
  if (std::strcmp(el.name(), "particle") == 0 && ++cx.emitters > kMaxEmitters)
    return r.fail("is one emitter too many (at most 500 per file)"), nullptr;
  auto n = std::make_unique<NodeDesc>();
  studioKindFromName(el.name(), n->kind);
  n->line = cx.lines.line(el);
  applyKindDefaults(*n);
  readCommon(r, *n);
  readKindAttributes(r, *n);
  r.finish();
  if (cx.err) return nullptr;
  // Timeline looks up track targets with getChildByPath, so a slash inside a name would read as a
  // path separator.
  if (n->name.find('/') != std::string::npos) return r.fail("has a '/' in its name"), nullptr;
  if (n->kind == StudioKind::REF && n->file.empty()) return r.fail("needs a 'file'"), nullptr;
  readChildren(el, cx, *n, depth);
  if (cx.err) return nullptr;
  if (n->kind == StudioKind::PARTICLE && !n->emitter && n->file.empty())
    return r.fail("needs a 'file' or an <emitter>"), nullptr;
  return n;
}

}  // namespace

const char* studioKindName(StudioKind k) {
  for (const auto& kn : kKinds)
    if (kn.kind == k) return kn.name;
  return "?";
}

bool studioKindFromName(const std::string& name, StudioKind& out) { return studioKindFromName(name.c_str(), out); }

// The first character is compared to skip strcmp for entries that cannot match. On false, out
// keeps its old value; readNode can ignore the result because its callers have already matched the
// tag.
bool studioKindFromName(const char* name, StudioKind& out) {
  for (const auto& kn : kKinds) {
    if (name[0] == kn.name[0] && std::strcmp(name, kn.name) == 0) {
      out = kn.kind;
      return true;
    }
  }
  return false;
}

// Resets out at the start and again on a parse error, so a caller never gets half a tree.
bool parseStudioText(const std::string& text, StudioDoc& out, std::string& error) {
  out = StudioDoc{};
  size_t bad = 0;
  if (!isValidUtf8(text, &bad)) {
    error = "not valid UTF-8 at byte " + std::to_string(bad);
    return false;
  }
  pugi::xml_document doc;
  auto res = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!res) {
    error = "not well-formed XML at byte " + std::to_string(res.offset) + ": " + res.description();
    return false;
  }
  pugi::xml_node top = doc.document_element();
  if (std::strcmp(top.name(), "studio") != 0) {
    error = "the top element should be <studio>, not <" + std::string(top.name()) + ">";
    return false;
  }
  ParseError err;
  Context cx{text, err, LineIndex(text)};
  AttributeReader r(top, text, err);
  int version = 1;
  // The attribute is required although version starts at 1: a missing one gives false without an
  // error, and this adds the message.
  if (!r.integer("version", version, 1, 1) && !err) r.fail("needs version=\"1\"");
  r.finish();
  auto timeline = std::make_shared<TimelineData>();
  bool sawTimeline = false;
  for (pugi::xml_node c : top.children()) {
    if (err) break;
    if (c.type() != pugi::node_element) continue;
    AttributeReader cr(c, text, err);
    StudioKind k;
    if (std::strcmp(c.name(), "timeline") == 0) {
      if (sawTimeline) cr.fail("is a second timeline (one per file)");
      sawTimeline = true;
      readTimeline(c, text, cx.lines, *timeline, err);
    } else if (studioKindFromName(c.name(), k)) {
      if (out.root) cr.fail("is a second root node (one per file)");
      else out.root = readNode(c, cx, 0);
    } else {
      cr.fail("is not allowed in <studio> (a node element or <timeline>)");
    }
  }
  if (err) {
    out = StudioDoc{};
    error = err.message;
    return false;
  }
  // The timeline data is set even when the file has no timeline element. A missing root is no
  // error either; out.root is then null.
  out.timeline = std::move(timeline);
  return true;
}

}  // namespace eng
