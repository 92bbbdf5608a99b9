#pragma once
// What swords that are gone leave behind, kept per studio file so that a new
// sword of the same file takes it again instead of making it: the picture
// (its tree from the file and its timeline; a light sword's is about 300
// allocations), the bodies with their shapes, the tip's and rear's nodes and
// the welds; and, for every style, the tails.
//
// One pool is open at a time, the newest: the light-sword manager of the
// battle owns it (take and give find it through current()); without one, take
// builds a picture and give lets everything go, as if there were no pool.
//
// A kit given back has no parent, no physics body on its nodes, no action
// (its timeline stopped) and none of the children a sword added to its
// picture; its bodies have left the world (or will at the step's end: a body
// is renewed only once it is out). take() hands the picture out visible with
// its timeline's callbacks cleared; the sword then sets what a new picture
// gets (scale, place, opacity, fade) and runs and plays the timeline, whose
// first pose sets every property the timeline animates; it renews the bodies
// (PhysicsBody::renew: a new id and first settings, at the moment a new body
// would have been made) and welds them again (PhysicsJointFixed::reweld). A
// taken kit looks and behaves as a new one.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/graphics/MotionStreak.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/studio/Timeline.h"

class SwordPictures {
 public:
  struct Kit {
    eng::RefPtr<eng::Node> picture;
    eng::RefPtr<eng::Timeline> timeline;
    eng::RefPtr<eng::PhysicsBody> blade, tip, rear;  // null: none kept, the sword makes it
    eng::RefPtr<eng::Node> tipNode, rearNode;
    eng::RefPtr<eng::PhysicsJointFixed> tipWeld, rearWeld;
    // Nodes of the picture that the sword hid while they were visible:
    // give() shows them again.
    std::vector<eng::Node*> hidden;
  };

  SwordPictures();
  ~SwordPictures();
  SwordPictures(const SwordPictures&) = delete;
  SwordPictures& operator=(const SwordPictures&) = delete;

  static SwordPictures* current() { return s_current; }

  // A kit of `file`: a kept one, else one with a picture and timeline (not
  // yet run) built from the file and nothing else.
  static Kit take(const char* file);
  // Keeps the kit of a sword that is going (called from its destructor,
  // which may run inside a contact callback or a frame event: it only stops
  // the picture's actions, takes the bodies off their nodes and removes the
  // nodes from their parents). `added` is a child the sword put under the
  // picture, removed here. The kit is emptied either way.
  static void give(const char* file, Kit& kit, eng::Node* added);

  // A tail as MotionStreak::create makes it: a kept one started again, else a
  // new one. give() takes it off its parent (in a physics callback or frame
  // event too: it only removes the node).
  static eng::MotionStreak* takeTail(float fadeTime, float minSeg, float stroke, const eng::Color3B& color,
                                     const char* texture);
  static void giveTail(eng::MotionStreak* tail);

  // Builds a kit of `file` until `count` are kept (at most one per call):
  // false once there are. For the opening frames of a level, so that the
  // first launches find their kits built. `parts` adds what the style's
  // swords take besides the picture (bodies, nodes, welds).
  bool preloadOne(const char* file, size_t count, void (*parts)(Kit&) = nullptr);

  size_t freeCount(const char* file) const;
  size_t freeTailCount() const { return m_tails.size(); }

 private:
  struct File {
    std::string name;
    std::vector<Kit> free;
  };
  File* find(const char* file);
  File& findOrAdd(const char* file);
  eng::Texture* tailTexture(const char* path);  // `path` outlives the pool (a constant)

  std::vector<File> m_files;
  std::vector<eng::RefPtr<eng::MotionStreak>> m_tails;
  std::vector<std::pair<const char*, eng::RefPtr<eng::Texture>>> m_tailTextures;
  static SwordPictures* s_current;
};
