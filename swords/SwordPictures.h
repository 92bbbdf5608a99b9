#pragma once
// The pictures of swords that are gone, kept per studio file so that a new
// sword of the same file shows one again instead of building its tree from
// the file (a light sword's picture is about 300 allocations).
//
// One pool is open at a time, the newest: the light-sword manager of the
// battle owns it (take and give find it through current()); without one, take builds and
// give lets the picture go, as if there were no pool.
//
// A picture given back has no parent, no physics body, no action (its
// timeline stopped) and none of the children a sword added to it. take()
// hands it out visible with its timeline's callbacks cleared; the sword then
// sets what a new picture gets (scale, place, opacity, fade) and runs and
// plays the timeline, whose first pose sets every property the timeline
// animates: a taken picture looks and behaves as a new one.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace eng {
class Timeline;
}

class SwordPictures {
 public:
  struct Picture {
    eng::Node* node = nullptr;
    eng::Timeline* timeline = nullptr;
  };

  SwordPictures();
  ~SwordPictures();
  SwordPictures(const SwordPictures&) = delete;
  SwordPictures& operator=(const SwordPictures&) = delete;

  static SwordPictures* current() { return s_current; }

  // A picture of `file` and its timeline (not yet run): a kept one, else one
  // built from the file.
  static Picture take(const char* file);
  // Keeps the picture of a sword that is going (called from its destructor,
  // which may run inside a contact callback or a frame event: it only stops
  // the picture's actions, drops its body and removes it from its parent).
  // `added` is a child the sword put under the picture, removed here.
  static void give(const char* file, eng::Node* picture, eng::Timeline* timeline, eng::Node* added);

  size_t freeCount(const char* file) const;

 private:
  struct Kept {
    eng::RefPtr<eng::Node> node;
    eng::RefPtr<eng::Timeline> timeline;
  };
  struct File {
    std::string name;
    std::vector<Kept> free;
  };
  File* find(const char* file);

  std::vector<File> m_files;
  static SwordPictures* s_current;
};
