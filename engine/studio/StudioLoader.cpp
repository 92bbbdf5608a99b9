#include "engine/studio/StudioLoader.h"

#include <unordered_map>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/studio/StudioBuilder.h"
#include "engine/studio/StudioReader.h"

namespace eng {

namespace {
// Failed reads are cached too (as null), so a broken file logs once.
std::unordered_map<std::string, std::shared_ptr<const StudioDoc>>& cache() {
  static std::unordered_map<std::string, std::shared_ptr<const StudioDoc>> c;
  return c;
}

std::shared_ptr<const StudioDoc> parse(const std::string& text, const std::string& label) {
  auto doc = std::make_shared<StudioDoc>();
  std::string error;
  if (!parseStudioText(text, *doc, error)) {
    logError("studio: %s: %s", label.c_str(), error.c_str());
    return nullptr;
  }
  return doc;
}

Node* build(const std::shared_ptr<const StudioDoc>& doc, const std::string& label) {
  if (doc && doc->root) return buildStudioTree(*doc, label);
  // Nothing to show: still a box of 1x1, so code dividing by its width stays finite.
  Node* empty = Node::create();
  empty->setContentSize(Size(1, 1));
  return empty;
}
}  // namespace

std::shared_ptr<const StudioDoc> StudioLoader::load(const std::string& path) {
  auto it = cache().find(path);
  if (it != cache().end()) return it->second;
  std::shared_ptr<const StudioDoc> doc;
  if (auto text = FileUtils::readText(path)) doc = parse(*text, path);  // a missing file logs in readText
  cache().emplace(path, doc);
  return doc;
}

void StudioLoader::clearCache() { cache().clear(); }

Node* StudioLoader::createNode(const std::string& path) { return build(load(path), path); }

Timeline* StudioLoader::createTimeline(const std::string& path) {
  auto doc = load(path);
  return Timeline::create(doc ? doc->timeline : nullptr);
}

Node* StudioLoader::createNodeFromText(const std::string& text, const std::string& label) {
  return build(parse(text, label), label);
}

Timeline* StudioLoader::createTimelineFromText(const std::string& text, const std::string& label) {
  auto doc = parse(text, label);
  return Timeline::create(doc ? doc->timeline : nullptr);
}

}  // namespace eng
