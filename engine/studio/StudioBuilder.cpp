/*
 * Builds scene nodes from parsed studio descriptions by walking the tree recursively. For each
 * description the node is created by kind, gets the shared attributes and then its children. A ref
 * loads another file and goes on building inside the same Build, which carries the chain of open
 * files and the node count through the whole tree. A ref that cannot be followed becomes an empty
 * node, so one bad reference does not stop the rest. A root left without a size is finally
 * measured from its contents.
 */
#include "engine/studio/StudioBuilder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/studio/NodeId.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/StudioSprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// The chain also counts the starting file, so that file plus 16 nested refs can be open at once; a
// ref inside the last of them is refused.
constexpr int kMaxRefDepth = 16;
constexpr int kMaxBuiltNodes = 100000;  // through references, one tree can grow far beyond one file

// One instance serves the whole tree, referenced files included. The file chain grows and shrinks
// around each ref, so two siblings may use the same file, while the node count only goes up.
struct Build {
  std::vector<std::string> files;  // the chain of files being built (refs)
  int nodes = 0;
  bool overBudget = false;
};

Node* buildNode(const NodeDesc& d, Build& b);

// The size a node gets when its file gives none: its look's extent.
Size naturalSize(const NodeDesc& d) {
  // A size given in the file wins even if it is zero.
  if (d.given & NodeDesc::G_SIZE) return d.size;
  if (d.kind == StudioKind::SIZE) return Size(50, 50);
  return lookExtent(d.look);
}

// The mask picks which attributes are written: a ref passes only the ones its file gave, while a
// newly built node passes nearly all, defaults included.
void applyCommon(Node* n, const NodeDesc& d, uint32_t mask) {
  using G = NodeDesc::Given;
  auto on = [&](uint32_t bit) { return (mask & bit) != 0; };
  if (on(G::G_NAME)) n->setName(d.name);
  if (on(G::G_TAG)) n->setTag(d.tag);
  if (on(G::G_SIZE)) n->setContentSize(d.size);
  if (on(G::G_ANCHOR)) n->setAnchorPoint(d.anchor);
  if (on(G::G_POS)) n->setPosition(d.pos);
  if (on(G::G_ROT)) {
    n->setRotationSkewX(d.rotX);
    n->setRotationSkewY(d.rotY);
  }
  if (on(G::G_SCALE)) n->setScale(d.scale.x, d.scale.y);
  if (on(G::G_SKEW)) {
    n->setSkewX(d.skew.x);
    n->setSkewY(d.skew.y);
  }
  if (on(G::G_Z)) n->setLocalZOrder(d.z);
  if (on(G::G_VISIBLE)) n->setVisible(d.visible);
  if (on(G::G_OPACITY)) n->setOpacity(d.opacity);
  if (on(G::G_COLOR)) n->setColor(d.color);
  if (on(G::G_CASCADE_OPACITY)) n->setCascadeOpacityEnabled(d.cascadeOpacity);
  if (on(G::G_CASCADE_COLOR)) n->setCascadeColorEnabled(d.cascadeColor);
  if (on(G::G_ID)) setNodeId(n, d.id);
}

// A <ref> that cannot be followed stays an empty node with the ref's own attributes.
Node* emptyRef(const NodeDesc& d) {
  Node* n = Node::create();
  applyCommon(n, d, d.given);
  return n;
}

Node* buildRef(const NodeDesc& d, Build& b) {
  // Refers into b.files, so it is valid only until the push_back below; a message logged after
  // that must not use it.
  const std::string& from = b.files.back();
  if (b.files.size() > kMaxRefDepth) {
    logError("studio: %s: line %d: <ref> to %s nests more than %d files deep", from.c_str(), d.line, d.file.c_str(),
             kMaxRefDepth);
    return emptyRef(d);
  }
  // Looks only at files still being built, by exact path. With a.csb -> b.csb open, a ref back to
  // a.csb is refused.
  if (std::find(b.files.begin(), b.files.end(), d.file) != b.files.end()) {
    std::string chain;
    for (const auto& f : b.files) chain += f + " -> ";
    logError("studio: %s: line %d: <ref> makes a loop: %s%s", from.c_str(), d.line, chain.c_str(), d.file.c_str());
    return emptyRef(d);
  }
  auto doc = StudioLoader::load(d.file);  // logs when the file is bad
  if (!doc || !doc->root) {
    if (doc) logError("studio: %s: line %d: <ref> file %s has no node tree", from.c_str(), d.line, d.file.c_str());
    return emptyRef(d);
  }
  // Pushed before building so that refs inside the file see it in the chain and messages name it;
  // popped afterwards so that a later sibling may use the file again.
  b.files.push_back(d.file);
  Node* n = buildNode(*doc->root, b);
  b.files.pop_back();
  // Laid over the attributes of the referenced root: a ref that gives only a position moves the
  // node and keeps the root's name, scale and the rest.
  applyCommon(n, d, d.given);
  return n;
}

Node* createByKind(const NodeDesc& d, Build& b) {
  // The box the looks below are built in, taken from the given size or else from the look itself.
  const Size size = naturalSize(d);
  switch (d.kind) {
    case StudioKind::NODE:
    case StudioKind::BONE:
    case StudioKind::SIZE: return Node::create();
    case StudioKind::SPRITE: return StudioSprite::create(d.look, size);
    case StudioKind::TEXT: {
      auto* t = ui::Text::create(d.text, d.fontSize, d.font);
      t->setTextColor(d.textColor);
      t->setTouchEnabled(d.touchEnabled);
      return t;
    }
    case StudioKind::BUTTON: {
      auto* btn = ui::Button::create();
      btn->setNormalLook(buildLook(d.look, size));
      btn->setPressedLook(buildLook(d.pressed, size));
      btn->setDisabledLook(buildLook(d.disabled, size));
      if (!d.text.empty()) {
        btn->setTitleFontSize(d.fontSize);
        btn->setTitleColor(Color3B(d.textColor.r, d.textColor.g, d.textColor.b));
        btn->setTitleText(d.text);
      }
      btn->setEnabled(d.enabled);
      btn->setTouchEnabled(d.touchEnabled);
      return btn;
    }
    case StudioKind::CHECKBOX: {
      auto* c = ui::CheckBox::create();
      c->setBackgroundLook(buildLook(d.look, size));
      c->setCrossLook(buildLook(d.cross, size));
      c->setSelected(d.selected);
      c->setEnabled(d.enabled);
      c->setTouchEnabled(d.touchEnabled);
      return c;
    }
    case StudioKind::LOADINGBAR: {
      auto* bar = ui::LoadingBar::create();
      // An image wins over shapes; without one, only the first shape's fill colour is used.
      if (!d.look.image.empty()) bar->loadTexture(d.look.image);
      else if (!d.look.shapes.empty()) bar->setFillColor(d.look.shapes.front().fill);
      bar->setPercent(d.percent);
      bar->setDirection(d.barRight ? ui::LoadingBar::Direction::RIGHT : ui::LoadingBar::Direction::LEFT);
      return bar;
    }
    case StudioKind::IMAGE: {
      auto* v = ui::ImageView::create();
      v->setLook(buildLook(d.look, size));
      v->setTouchEnabled(d.touchEnabled);
      return v;
    }
    case StudioKind::PANEL: {
      auto* p = ui::Layout::create();
      p->setBackgroundLook(buildLook(d.look, size));
      p->setTouchEnabled(d.touchEnabled);
      return p;
    }
    case StudioKind::WIDGET: {
      auto* w = ui::Widget::create();
      w->setEnabled(d.enabled);
      w->setTouchEnabled(d.touchEnabled);
      return w;
    }
    case StudioKind::PARTICLE:
      // An emitter described inside the studio file wins over a particle file named by path.
      return d.emitter ? ParticleSystem::createWithConfig(*d.emitter) : ParticleSystem::create(d.file);
    case StudioKind::REF: return buildRef(d, b);
  }
  return Node::create();
}

Node* buildNode(const NodeDesc& d, Build& b) {
  // Past the limit each remaining node comes back empty and without children, and only the first
  // one logs. A ref counts twice, once for itself and once for the root it builds.
  if (++b.nodes > kMaxBuiltNodes) {
    if (!b.overBudget)
      logError("studio: %s: line %d: the tree grows beyond %d nodes through its references; the rest is left empty",
               b.files.back().c_str(), d.line, kMaxBuiltNodes);
    b.overBudget = true;
    return Node::create();
  }
  Node* n = createByKind(d, b);
  // buildRef has already applied the ref's given attributes; going on with the full mask would
  // overwrite the referenced root's values with defaults.
  if (d.kind == StudioKind::REF) return n;
  setNodeId(n, "");  // forget whatever an earlier node at this address had
  // Writes the description's defaults as well, so that what a file leaves out comes from NodeDesc
  // and not from the class that was created. Size is the exception when not given.
  uint32_t mask = ~0u;
  if (!(d.given & NodeDesc::G_SIZE)) {
    mask &= ~uint32_t(NodeDesc::G_SIZE);
    const Size natural = naturalSize(d);
    // Only fills in a missing size; one that the created node already has is kept.
    if (natural != Size() && n->getContentSize() == Size()) n->setContentSize(natural);
  }
  applyCommon(n, d, mask);
  for (const auto& c : d.children) n->addChild(buildNode(*c, b));
  return n;
}

}  // namespace

Node* buildStudioTree(const StudioDoc& doc, const std::string& path) {
  Build b;
  b.files.push_back(path);
  Node* root = buildNode(*doc.root, b);
  if (root->getContentSize() == Size()) {
    Rect box;
    // Only the extent of the box is used, not its origin: contents from (-20, -10) to (80, 50)
    // give a size of 100 by 60. The size is at least 1 by 1, even when nothing below has one.
    contentBounds(root, box);
    // With no size the anchor moved nothing; at (0, 0) it still moves nothing.
    root->setAnchorPoint(Vec2());
    root->setContentSize(Size(std::max(box.size.width, 1.f), std::max(box.size.height, 1.f)));
  }
  return root;
}

namespace {
// Carries the transform from n's space to the start node down the tree. A node without a size adds
// no box, but its children are still visited. Visibility is not looked at, so hidden nodes count.
void unionOfContent(const Node* n, const AffineTransform& toRoot, Rect& box, bool& any) {
  for (const Node* c : n->getChildren()) {
    const AffineTransform t = toRoot * c->getNodeToParentTransform();
    const Size& s = c->getContentSize();
    if (s.width > 0 && s.height > 0) {
      Rect r = t.applyRect(Rect(0, 0, s.width, s.height));
      // The first box replaces the caller's value; a union with it could pull in an area that no
      // node covers.
      box = any ? box.unionWithRect(r) : r;
      any = true;
    }
    unionOfContent(c, t, box, any);
  }
}
}  // namespace

// Starting from the identity leaves out n's own box and transform. When nothing has a size, out
// keeps the value it came with.
bool contentBounds(const Node* n, Rect& out) {
  bool any = false;
  unionOfContent(n, AffineTransform::identity(), out, any);
  return any;
}

void setStudioImage(Node* n, const std::string& path) {
  // A null node fails both casts and is ignored like the other kinds.
  if (auto* s = dynamic_cast<StudioSprite*>(n)) s->setImage(path);
  else if (auto* v = dynamic_cast<ui::ImageView*>(n)) v->loadTexture(path);
}

}  // namespace eng
