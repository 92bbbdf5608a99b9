#pragma once
// A studio file as read, before any node exists: a tree of node
// descriptions and the timeline data. The loader builds nodes from it; the
// contract checker and the viewer read it directly.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/studio/TimelineData.h"

namespace eng {

enum class StudioKind { NODE, BONE, SIZE, SPRITE, TEXT, BUTTON, CHECKBOX, LOADINGBAR, IMAGE, PANEL, WIDGET, PARTICLE, REF };

// The element name of a kind ("sprite") and back.
const char* studioKindName(StudioKind k);
bool studioKindFromName(const std::string& name, StudioKind& out);
bool studioKindFromName(const char* name, StudioKind& out);

// A placeholder shape, in the owner's content box (origin bottom-left).
struct ShapeDesc {
  enum class Kind { RECT, ROUNDRECT, CIRCLE, POLYGON, LINE, GRADIENT } kind = Kind::RECT;
  Rect box;             // RECT, ROUNDRECT, GRADIENT (zero size = the owner's box)
  float radius = 0;     // ROUNDRECT corner, CIRCLE radius (0 = fit the box)
  Vec2 center;          // CIRCLE (used when hasCenter)
  bool hasCenter = false;
  std::vector<Vec2> points;  // POLYGON; LINE uses points[0] -> points[1]
  float width = 1;           // LINE thickness
  bool hasFill = false;
  Color4B fill;
  bool hasStroke = false;
  Color4B stroke;
  float strokeWidth = 1;
  Color4B from, to;  // GRADIENT colours
  bool vertical = true;  // GRADIENT: from bottom to top (else left to right)
};

// What a sprite, image view or widget state looks like: an image and/or shapes.
struct LookDesc {
  std::string image;
  std::vector<ShapeDesc> shapes;
  bool empty() const { return image.empty() && shapes.empty(); }
};

struct NodeDesc {
  // Which common attributes the file gave (a <ref> overrides only these).
  enum Given : uint32_t {
    G_NAME = 1, G_ID = 2, G_TAG = 4, G_POS = 8, G_ANCHOR = 16, G_ROT = 32, G_SCALE = 64, G_SKEW = 128,
    G_Z = 256, G_VISIBLE = 512, G_OPACITY = 1024, G_COLOR = 2048, G_SIZE = 4096, G_CASCADE_OPACITY = 8192,
    G_CASCADE_COLOR = 16384,
  };

  StudioKind kind = StudioKind::NODE;
  int line = 0;
  uint32_t given = 0;

  std::string name, id;
  int tag = -1;
  Vec2 pos, anchor;
  float rotX = 0, rotY = 0;  // rotation skews (degrees, clockwise)
  Vec2 scale{1, 1}, skew;
  int z = 0;
  bool visible = true;
  uint8_t opacity = 255;
  Color3B color;
  Size size;
  bool cascadeOpacity = true, cascadeColor = false;

  // sprite, image view, panel background, button normal state, check box background
  LookDesc look;
  LookDesc pressed, disabled;  // button
  LookDesc cross;              // check box mark
  // text, button title
  std::string text;
  float fontSize = 24;
  Color4B textColor;
  std::string font;
  // widgets
  bool enabled = true;
  bool touchEnabled = false;
  bool selected = false;  // check box
  float percent = 100;    // loading bar
  bool barRight = false;  // loading bar fills from the right
  // particle, ref
  std::string file;
  std::shared_ptr<ParticleConfig> emitter;

  std::vector<std::unique_ptr<NodeDesc>> children;
};

struct StudioDoc {
  std::unique_ptr<NodeDesc> root;  // null for a file that holds only a timeline
  std::shared_ptr<const TimelineData> timeline;  // never null after a successful read
};

}  // namespace eng
