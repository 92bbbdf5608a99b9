#pragma once
// Loading studio files by the paths the game names ("Hero/Hero.csb"). The
// file at that path under the asset root holds our XML format (see
// docs/studio-format.md). Reads are cached per path.
//
// Bad files never crash: createNode gives an empty node and createTimeline
// an empty timeline, after one log line naming the path and the problem
// (logged the first time the path fails).
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/studio/StudioDoc.h"
#include "engine/studio/Timeline.h"

namespace eng {

class StudioLoader {
 public:
  // A new node tree (autoreleased). Its root gets a content size (the union
  // of its content) when the file gives none, so its bounding box is not empty.
  static Node* createNode(const std::string& path);
  // A fresh timeline per call (autoreleased), not yet running.
  static Timeline* createTimeline(const std::string& path);

  // The same from text held in memory; `label` names it in messages.
  static Node* createNodeFromText(const std::string& text, const std::string& label);
  static Timeline* createTimelineFromText(const std::string& text, const std::string& label);

  // The file as read; null (after logging) when it cannot be read.
  static std::shared_ptr<const StudioDoc> load(const std::string& path);
  static void clearCache();
};

}  // namespace eng
