/*
 * Checks the names that game code expects in asset files and returns one text line per mismatch.
 * Declaration blocks register functions during static initialisation; gatherAll runs them to fill
 * a contract, and check then reads the declared files and looks for their nodes, animations, frame
 * events and track targets. The search runs on parsed descriptions, so no scene node is built. One
 * Reader serves a whole check call: it caches parsed studio files, follows ref nodes into other
 * files and shares one budget of node visits between the searches.
 */
#include "engine/studio/AssetContract.h"

#include <fnmatch.h>

#include <memory>
#include <unordered_map>

#include "engine/core/FileUtils.h"
#include "engine/particles/ParticleReader.h"
#include "engine/studio/StudioReader.h"

namespace eng {

// The table is indexed by the enum's value, so it must keep NodeKind's order and gain an entry
// with each new kind.
const char* nodeKindName(NodeKind k) {
  static const char* names[] = {"any",   "sprite", "text",   "button",   "checkbox", "loadingbar",
                                "image", "panel",  "widget", "particle", "size",     "bone"};
  return names[int(k)];
}

AssetContract::File& AssetContract::File::node(const std::string& path, NodeKind kind) {
  nodes_.push_back({path, kind});
  return *this;
}
AssetContract::File& AssetContract::File::animation(const std::string& name) {
  animations_.push_back(name);
  return *this;
}
AssetContract::File& AssetContract::File::event(const std::string& name, const std::string& inAnimation) {
  events_.push_back({name, inAnimation});
  return *this;
}
AssetContract::File& AssetContract::File::timelineFor(const std::string& treeFile, const std::string& nodePath) {
  bindings_.push_back({treeFile, nodePath});
  return *this;
}

// The returned reference points into files_, so the next file() call may invalidate it; finish the
// calls on one file before asking for another. A path declared twice gives two entries, each
// checked and reported under its own declarer.
AssetContract::File& AssetContract::file(const std::string& path) {
  files_.emplace_back();
  files_.back().path_ = path;
  files_.back().declaredBy_ = declarer_;
  return files_.back();
}

namespace {

// Holds the two strings as bare pointers, so they must outlive the registry; the macro passes
// literals, which do.
struct Registration {
  const char* subsystem;
  const char* source;
  AssetContract::DeclareFn fn;
};
// A function-local static is built on the first call, so blocks in other source files can register
// during static initialisation, whatever order those files are initialised in.
std::vector<Registration>& registry() {
  static std::vector<Registration> r;
  return r;
}

bool endsWith(const std::string& s, const char* suffix) {
  const std::string x = suffix;
  return s.size() >= x.size() && s.compare(s.size() - x.size(), x.size(), x) == 0;
}

// Empty parts are dropped: "/a//b/" gives a and b. An empty path gives no segments, which match()
// takes as the start node itself.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty()) out.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return out;
}

// WIDGET accepts the widget family as a group, while the specific kinds need an exact match: an
// IMAGE passes as WIDGET or IMAGE but not as SPRITE. A plain NODE passes only as ANY.
bool kindMatches(NodeKind want, StudioKind have) {
  switch (want) {
    case NodeKind::ANY: return true;
    case NodeKind::SPRITE: return have == StudioKind::SPRITE;
    case NodeKind::TEXT: return have == StudioKind::TEXT;
    case NodeKind::BUTTON: return have == StudioKind::BUTTON;
    case NodeKind::CHECKBOX: return have == StudioKind::CHECKBOX;
    case NodeKind::LOADINGBAR: return have == StudioKind::LOADINGBAR;
    case NodeKind::IMAGE: return have == StudioKind::IMAGE;
    case NodeKind::PANEL: return have == StudioKind::PANEL;
    case NodeKind::PARTICLE: return have == StudioKind::PARTICLE;
    case NodeKind::SIZE: return have == StudioKind::SIZE;
    case NodeKind::BONE: return have == StudioKind::BONE;
    case NodeKind::WIDGET:
      switch (have) {
        case StudioKind::TEXT: case StudioKind::BUTTON: case StudioKind::CHECKBOX: case StudioKind::LOADINGBAR:
        case StudioKind::IMAGE: case StudioKind::PANEL: case StudioKind::WIDGET: return true;
        default: return false;
      }
  }
  return false;
}

// Reads files once per check and looks through <ref> nodes.
class Reader {
 public:
  // Failures are cached too, as a null doc with the reason, so a bad file that many refs name is
  // tried once. The pointer stays valid as long as the Reader, whose map owns the document.
  const StudioDoc* doc(const std::string& path, std::string* error) {
    auto it = docs_.find(path);
    if (it == docs_.end()) {
      auto d = std::make_shared<StudioDoc>();
      std::string err;
      if (!FileUtils::exists(path)) err = "file missing";
      else if (auto text = FileUtils::readText(path); !text) err = "cannot be read";
      else if (!parseStudioText(*text, *d, err)) err = "cannot be read: " + err;
      it = docs_.emplace(path, Entry{err.empty() ? d : nullptr, err}).first;
    }
    if (error) *error = it->second.error;
    return it->second.doc.get();
  }

  // The node a description stands for: a <ref> stands for the root of its file.
  const NodeDesc* resolve(const NodeDesc* d, int depth = 0) {
    while (d && d->kind == StudioKind::REF) {
      // Limits a chain of files whose root is itself a ref. Sixteen hops are followed and the next
      // gives null, which also ends a file that refers to itself.
      if (++depth > 16) return nullptr;
      const StudioDoc* ref = doc(d->file, nullptr);
      d = ref ? ref->root.get() : nullptr;
    }
    return d;
  }
  // A ref's own name wins if its file gave one; otherwise the name comes from the root it stands
  // for, which matches how the builder applies only the given attributes.
  static const std::string& nameOf(const NodeDesc* written, const NodeDesc* resolved) {
    return (written->given & NodeDesc::G_NAME) || !resolved ? written->name : resolved->name;
  }

  // Every node below `n` matching the path segments from i on.
  void match(const NodeDesc* n, const std::vector<std::string>& segs, size_t i, std::vector<const NodeDesc*>& out,
             int depth = 0) {
    // References may loop, so depth, result count and the shared budget each end the walk, leaving
    // the matches found so far.
    if (!n || depth > 128 || out.size() > 1000 || --budget_ < 0) return;
    if (i == segs.size()) {
      out.push_back(n);
      return;
    }
    if (segs[i] == "**") match(n, segs, i + 1, out, depth + 1);
    for (const auto& c : n->children) {
      const NodeDesc* r = resolve(c.get());
      if (!r) continue;
      if (segs[i] == "**") match(r, segs, i, out, depth + 1);
      else if (fnmatch(segs[i].c_str(), nameOf(c.get(), r).c_str(), 0) == 0) match(r, segs, i + 1, out, depth + 1);
    }
  }

  // Returns the first match in depth-first order, so for a wildcard path the caller sees that one
  // node only.
  const NodeDesc* find(const NodeDesc* root, const std::string& path) {
    std::vector<const NodeDesc*> out;
    match(resolve(root), splitPath(path), 0, out);
    return out.empty() ? nullptr : out.front();
  }

  // Whether a track target finds a node below `root` (an explicit id, else a name path).
  bool hasTarget(const NodeDesc* root, const std::string& target) {
    if (target.empty()) return true;
    // Ids are looked for at any depth and come before names; the name path is walked only if no id
    // was found.
    if (hasId(resolve(root), target, 0)) return true;
    const NodeDesc* n = resolve(root);
    // Names must be equal here, without wildcards. Each level takes the first child with the name
    // and does not go back to try a later sibling.
    for (const auto& seg : splitPath(target)) {
      const NodeDesc* next = nullptr;
      for (const auto& c : n->children) {
        const NodeDesc* r = resolve(c.get());
        if (r && nameOf(c.get(), r) == seg) {
          next = r;
          break;
        }
      }
      if (!(n = next)) return false;
    }
    return true;
  }

 private:
  bool hasId(const NodeDesc* n, const std::string& id, int depth) {
    if (!n || depth > 128 || --budget_ < 0) return false;
    for (const auto& c : n->children) {
      if (c->id == id) return true;
      if (hasId(resolve(c.get()), id, depth + 1)) return true;
    }
    return false;
  }
  struct Entry {
    std::shared_ptr<StudioDoc> doc;
    std::string error;
  };
  std::unordered_map<std::string, Entry> docs_;
  long budget_ = 1000000;  // node visits per check: references may loop
};

const char* propertyName(TrackProperty p) {
  // Indexed by the property's value, so the order must follow TrackProperty.
  static const char* names[] = {"position", "scale",   "rotation", "rotation-skew", "skew", "anchor",
                                "visible",  "opacity", "color",    "image",         "z"};
  return names[int(p)];
}

}  // namespace

std::vector<std::string> AssetContract::check() const {
  std::vector<std::string> lines;
  // Local to the call, so a later check reads the files again and starts with a full budget.
  Reader reader;
  for (const File& f : files_) {
    const std::string by = f.declaredBy_.empty() ? "" : "  [" + f.declaredBy_ + "]";
    auto report = [&](const std::string& what) { lines.push_back(f.path_ + ": " + what + by); };
    if (!FileUtils::exists(f.path_)) {
      report("file missing");
      continue;
    }
    if (endsWith(f.path_, ".plist")) {
      std::string error;
      auto text = FileUtils::readText(f.path_);
      if (!text || !parseParticleText(*text, error)) report("cannot be read as particles: " + error);
      continue;
    }
    if (!endsWith(f.path_, ".csb")) continue;  // images, maps, ...: being there is enough

    std::string error;
    const StudioDoc* doc = reader.doc(f.path_, &error);
    if (!doc) {
      report(error);
      continue;
    }
    // A timeline-only file has no root, so each node declared for it is reported as missing.
    for (const auto& n : f.nodes_) {
      const NodeDesc* found = doc->root ? reader.find(doc->root.get(), n.path) : nullptr;
      if (!found) report("no node '" + n.path + "' (" + nodeKindName(n.kind) + ")");
      else if (!kindMatches(n.kind, found->kind))
        report("node '" + n.path + "' is a " + studioKindName(found->kind) + ", not a " + nodeKindName(n.kind));
    }
    const TimelineData& tl = *doc->timeline;
    for (const auto& a : f.animations_)
      if (!tl.findAnimation(a)) report("no animation '" + a + "'");
    for (const auto& e : f.events_) {
      const AnimationInfo* in = e.animation.empty() ? nullptr : tl.findAnimation(e.animation);
      bool found = false;
      // The animation's frame range includes both ends: for 10 to 20, an event on frame 20 counts
      // and one on 21 does not.
      for (const auto& fe : tl.events)
        if (fe.name == e.name && (!in || (fe.frame >= in->startIndex && fe.frame <= in->endIndex))) found = true;
      if (!found) report("no frame event '" + e.name + "'" + (e.animation.empty() ? "" : " in animation '" + e.animation + "'"));
    }
    auto checkTracks = [&](const NodeDesc* root, const std::string& where) {
      for (const auto& t : tl.tracks)
        if (!reader.hasTarget(root, t.target))
          report("track '" + t.target + "' (" + propertyName(t.property) + ", line " + std::to_string(t.line) +
                 ") finds no node " + where);
    };
    // A timeline-only file skips this, and its tracks are checked only against its bindings. A
    // file with both is checked against its own tree and then each binding.
    if (doc->root) checkTracks(doc->root.get(), "in its own tree");
    for (const auto& b : f.bindings_) {
      std::string err;
      const StudioDoc* tree = reader.doc(b.treeFile, &err);
      const NodeDesc* at = tree && tree->root ? reader.find(tree->root.get(), b.nodePath) : nullptr;
      if (!tree) report("runs on " + b.treeFile + ", which has a problem: " + err);
      else if (!at) report("runs on node '" + b.nodePath + "' of " + b.treeFile + ", which has no such node");
      else checkTracks(at, "under '" + b.nodePath + "' of " + b.treeFile);
    }
  }
  return lines;
}

// The result exists so that the macro can initialise a static bool with it, which is what makes
// the call run at startup.
bool AssetContract::registerDeclaration(const char* subsystem, const char* sourceFile, DeclareFn fn) {
  registry().push_back({subsystem, sourceFile, fn});
  return true;
}

AssetContract AssetContract::gatherAll() {
  AssetContract c;
  for (const auto& r : registry()) {
    // Set before the call because file() copies the current declarer into each entry it makes.
    c.setDeclarer(std::string(r.subsystem) + ", " + r.source);
    r.fn(c);
  }
  c.setDeclarer("");
  return c;
}

}  // namespace eng
