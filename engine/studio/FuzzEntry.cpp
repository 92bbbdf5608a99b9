/*
 * Feeds arbitrary bytes through the text readers and then runs what they built, so that loading,
 * stepping and teardown are all exercised. Both functions end by draining the autorelease pool,
 * which keeps one input's objects from piling up into the next.
 */
#include "engine/studio/FuzzEntry.h"

#include <string>

#include "engine/core/Ref.h"
#include "engine/particles/ParticleReader.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/studio/StudioLoader.h"

namespace eng {

namespace {
constexpr float kDt = 1.f / 60;
constexpr int kFrames = 8;
}  // namespace

void fuzzStudioInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    RefPtr<Node> root = StudioLoader::createNodeFromText(text, "fuzz");
    RefPtr<Timeline> tl = StudioLoader::createTimelineFromText(text, "fuzz");
    root->runAction(tl.get());
    tl->gotoFrameAndPlay(0, true);
    for (const auto& a : tl->data().animations) tl->isAnimationInfoExists(a.name);
    // The first step has length zero; the last is 7/60 s.
    for (int i = 0; i < kFrames; ++i) tl->step(kDt * float(i));
    tl->gotoFrameAndPause(tl->getDuration() / 2);
    root->stopAllActions();
  }
  // Drained after the block, once the RefPtrs have let go of the tree and timeline.
  AutoreleasePool::instance().drain();
}

void fuzzParticleInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto config = parseParticleText(text, error)) {
    RefPtr<ParticleSystem> ps = ParticleSystem::createWithConfig(*config);
    for (int i = 0; i < kFrames; ++i) ps->update(kDt * float(i + 1));
    ps->stopSystem();
    ps->update(kDt);
    ps->resetSystem();
  }
  AutoreleasePool::instance().drain();
}

}  // namespace eng
