#include "swords/SwordPictures.h"

#include "engine/director/Director.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

SwordPictures* SwordPictures::s_current = nullptr;

// The newest pool is the open one: a restarted battle's manager opens its
// pool before the old one goes.
SwordPictures::SwordPictures() { s_current = this; }

SwordPictures::~SwordPictures() {
  if (s_current == this) s_current = nullptr;
}

SwordPictures::File* SwordPictures::find(const char* file) {
  for (File& f : m_files)
    if (f.name == file) return &f;
  return nullptr;
}

size_t SwordPictures::freeCount(const char* file) const {
  for (const File& f : m_files)
    if (f.name == file) return f.free.size();
  return 0;
}

SwordPictures::Picture SwordPictures::take(const char* file) {
  if (SwordPictures* pool = s_current)
    if (File* f = pool->find(file); f && !f->free.empty()) {
      Kept k = std::move(f->free.back());
      f->free.pop_back();
      k.timeline->clearLastFrameCallFunc();
      k.timeline->clearFrameEventCallFunc();
      k.node->setVisible(true);
      // The caller holds the picture from here as it holds a new one (autoreleased).
      k.node->retain();
      k.node->autorelease();
      k.timeline->retain();
      k.timeline->autorelease();
      return {k.node.get(), k.timeline.get()};
    }
  return {eng::StudioLoader::createNode(file), eng::StudioLoader::createTimeline(file)};
}

void SwordPictures::give(const char* file, eng::Node* picture, eng::Timeline* timeline, eng::Node* added) {
  SwordPictures* pool = s_current;
  // Pictures of swords that go with the director (its reset) are not kept.
  if (!pool || !picture || !timeline || !eng::Director::current()) return;
  eng::RefPtr<eng::Node> keep(picture);
  eng::RefPtr<eng::Timeline> keepTimeline(timeline);
  picture->stopAllActions();
  if (added) added->removeFromParentAndCleanup(true);
  picture->setPhysicsBody(nullptr);
  picture->removeFromParentAndCleanup(false);
  File* f = pool->find(file);
  if (!f) f = &pool->m_files.emplace_back(File{file, {}});
  f->free.push_back({std::move(keep), std::move(keepTimeline)});
}
