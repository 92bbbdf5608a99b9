/*
 * Draws one file into a PNG. It makes sure there is a renderer, makes a fresh scene the running
 * one, fills it, runs the director for a fixed number of frames and saves the last. The file's
 * extension decides how the scene is filled: a loader registered through setViewLoader supplies a
 * single node, otherwise StudioLoader supplies one node per frame shown, each posed by its own
 * timeline. Loaders live in a table shared by the whole program, so they must be registered before
 * the view is rendered.
 */
#include "engine/studio/Viewer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/studio/StudioBuilder.h"
#include "engine/studio/StudioLoader.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

constexpr int kMaxCells = 12;
constexpr int kWarmUpFrames = 60;  // particles fill in; paused timelines hold their pose
const Size kDesign(1280, 720);

// A static inside the function is created at first use, so a loader can be registered even while
// other globals are still being set up.
std::map<std::string, std::function<Node*(const std::string&)>>& loaders() {
  static std::map<std::string, std::function<Node*(const std::string&)>> l;
  return l;
}

// The dot is part of the result, as in the registered keys: "a.b.tmx" gives ".tmx", and a path
// without a dot gives "".
std::string extensionOf(const std::string& path) {
  size_t dot = path.rfind('.');
  return dot == std::string::npos ? "" : path.substr(dot);
}

// The frames to show: up to kMaxCells spread over [start, end].
std::vector<int> framesToShow(int start, int end) {
  // A short range shows each frame once: 0..5 gives six cells. For 0..100 the twelve cells step by
  // 100/11, giving 0, 9, 18 and so on, with the last exactly 100. A single frame is handled apart,
  // as count - 1 would be a zero divisor.
  const int count = std::min(kMaxCells, end - start + 1);
  std::vector<int> out;
  for (int i = 0; i < count; ++i)
    out.push_back(count == 1 ? start : start + int(std::lround(double(end - start) * i / (count - 1))));
  return out;
}

// Scales and places `n` so that its content (or, with `byContent` false, its
// content size) fills most of `cell`.
void fitInto(Node* n, const Rect& cell, bool byContent = true) {
  Rect box;
  if (!byContent || !contentBounds(n, box)) box = Rect(0, 0, n->getContentSize().width, n->getContentSize().height);
  float scale = 1;
  // An empty box keeps scale 1, which avoids dividing by zero. A 200 x 100 box in a 320 x 230 cell
  // allows 1.36 by width and 1.84 by height, so 1.36 is used.
  if (box.size.width > 0 && box.size.height > 0)
    scale = std::min({cell.size.width * 0.85f / box.size.width, cell.size.height * 0.8f / box.size.height, 4.f});
  // With the anchor at the origin, the position places the node's own (0, 0), and subtracting the
  // scaled middle of the box brings that middle to the middle of the cell.
  n->setAnchorPoint(Vec2());
  n->setScale(scale);
  n->setPosition(cell.getMidX() - box.getMidX() * scale, cell.getMidY() - box.getMidY() * scale);
}

void addLabel(Scene* scene, const std::string& text, Vec2 topLeft, float size) {
  ui::Text* t = ui::Text::create(text, size);
  t->setAnchorPoint({0, 1});
  t->setPosition(topLeft);
  t->setTextColor(Color4B(255, 255, 160, 255));
  scene->addChild(t, 1000);
}

}  // namespace

void setViewLoader(const std::string& extension, std::function<Node*(const std::string&)> loader) {
  loaders()[extension] = std::move(loader);
}

bool renderViewToPng(const std::string& path, const std::string& anim, const std::string& pngPath) {
  Renderer& renderer = Renderer::instance();
  if (!renderer.isReady() && !renderer.initOffscreen(int(kDesign.width), int(kDesign.height))) {
    logError("view: no renderer for %s", path.c_str());
    return false;
  }
  Director& director = Director::instance();
  RefPtr<Scene> scene = Scene::create();
  if (director.getRunningScene()) director.replaceScene(scene.get());
  else director.runWithScene(scene.get());
  director.mainLoop(1.f / 60);

  // Looked up first, so a registered loader wins over the studio reader for its extension.
  auto custom = loaders().find(extensionOf(path));
  if (custom != loaders().end()) {
    Node* n = custom->second(path);
    if (!n) return false;
    scene->addChild(n);
    // Framed by its own size, as Tiled's rasterizer frames a map.
    fitInto(n, Rect(0, 0, kDesign.width, kDesign.height), false);
    addLabel(scene.get(), path, {8, kDesign.height - 4}, 18);
  } else {
    // Loading first catches a bad file here; the timelines and nodes created below are used
    // without a null check.
    if (!StudioLoader::load(path)) return false;  // logged
    // Only asked for its duration and animations; it is never run on a node.
    RefPtr<Timeline> probe = StudioLoader::createTimeline(path);
    int start = 0, end = probe->getDuration();
    if (!anim.empty()) {
      if (!probe->isAnimationInfoExists(anim)) {
        logError("view: %s has no animation '%s'", path.c_str(), anim.c_str());
        return false;
      }
      start = probe->getAnimationInfo(anim).startIndex;
      end = probe->getAnimationInfo(anim).endIndex;
    }
    // A named animation gets a labelled sheet even if it is one frame long. Without a name and
    // with duration 0, the single entry -1 means one node with no timeline and no label.
    const bool sheet = !anim.empty() || end > 0;
    const std::vector<int> frames = sheet ? framesToShow(start, end) : std::vector<int>{-1};
    const int cols = std::min(int(frames.size()), 4);
    // Rounds up: 6 frames in 4 columns give (6 + 3) / 4 = 2 rows.
    const int rows = int((frames.size() + size_t(cols) - 1) / size_t(cols));
    const float top = kDesign.height - 28;
    const Size cell(kDesign.width / float(cols), top / float(rows));
    for (size_t i = 0; i < frames.size(); ++i) {
      Node* n = StudioLoader::createNode(path);
      scene->addChild(n);
      if (frames[i] >= 0) {
        Timeline* tl = StudioLoader::createTimeline(path);
        // The timeline has to be running on the node before the goto, since its tracks bind to
        // nodes at the start. The pose in turn comes before fitInto, which measures the content.
        n->runAction(tl);
        tl->gotoFrameAndPause(frames[i]);
      }
      const float x = float(i % size_t(cols)) * cell.width;
      // Rows fill from the top, and y is the cell's lower edge. With 2 rows of 346, cell 5 lies in
      // the second row at 692 - 2 * 346 = 0.
      const float y = top - float(i / size_t(cols) + 1) * cell.height;
      fitInto(n, Rect(x, y, cell.width, cell.height));
      if (frames[i] >= 0) addLabel(scene.get(), "frame " + std::to_string(frames[i]), {x + 6, y + cell.height - 2}, 16);
    }
    addLabel(scene.get(), path + (anim.empty() ? "" : "  [" + anim + "]"), {8, kDesign.height - 4}, 18);
  }
  // Only the last frame is drawn: a large tile map costs one drawing, not sixty.
  const bool drawing = director.isRenderEnabled();
  // 59 frames pass undrawn and the 60th is drawn, then the caller's setting is put back before the
  // screenshot is saved.
  director.setRenderEnabled(false);
  for (int i = 1; i < kWarmUpFrames; ++i) director.mainLoop(1.f / 60);
  director.setRenderEnabled(true);
  director.mainLoop(1.f / 60);
  director.setRenderEnabled(drawing);
  if (!renderer.saveScreenshot(pngPath)) {
    logError("view: cannot write %s", pngPath.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
