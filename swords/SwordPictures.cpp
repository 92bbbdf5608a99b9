#include "swords/SwordPictures.h"

#include <cstring>

#include "engine/director/Director.h"
#include "engine/graphics/MotionStreak.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/render/Renderer.h"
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

SwordPictures::File& SwordPictures::findOrAdd(const char* file) {
  if (File* f = find(file)) return *f;
  return m_files.emplace_back(File{file, {}});
}

size_t SwordPictures::freeCount(const char* file) const {
  for (const File& f : m_files)
    if (f.name == file) return f.free.size();
  return 0;
}

namespace {
// A kept picture's particle systems start again as new ones: no particles,
// from the start of their emission, and their per-frame updates move behind
// every update scheduled so far, in the order building the tree schedules
// them (parents first), so that they draw from the shared random numbers in
// the order new ones would.
void restartParticles(eng::Node* n) {
  if (auto* p = dynamic_cast<eng::ParticleSystem*>(n)) {
    p->resetSystem();
    p->unscheduleUpdate();
    p->scheduleUpdate();
  }
  for (eng::Node* c : n->getChildren()) restartParticles(c);
}
}  // namespace

SwordPictures::Kit SwordPictures::take(const char* file) {
  if (SwordPictures* pool = s_current)
    if (File* f = pool->find(file); f && !f->free.empty()) {
      Kit k = std::move(f->free.back());
      f->free.pop_back();
      if (k.timeline) {
        k.timeline->clearLastFrameCallFunc();
        k.timeline->clearFrameEventCallFunc();
      }
      k.picture->setVisible(true);
      restartParticles(k.picture.get());
      return k;
    }
  Kit k;
  k.picture = eng::StudioLoader::createNode(file);
  k.timeline = eng::StudioLoader::createTimeline(file);
  return k;
}

bool SwordPictures::preloadOne(const char* file, size_t count, void (*parts)(Kit&)) {
  File& f = findOrAdd(file);
  if (f.free.size() >= count) return false;
  Kit k;
  k.picture = eng::StudioLoader::createNode(file);
  k.timeline = eng::StudioLoader::createTimeline(file);
  if (!k.picture) return false;
  if (parts) parts(k);
  f.free.push_back(std::move(k));
  return true;
}

void SwordPictures::give(const char* file, Kit& kit, eng::Node* added) {
  Kit k = std::move(kit);
  kit = Kit{};
  SwordPictures* pool = s_current;
  // What swords that go with the director (its reset) leave is not kept.
  if (!pool || !k.picture || !eng::Director::current()) return;
  k.picture->stopAllActions();
  for (eng::Node* n : k.hidden) n->setVisible(true);
  k.hidden.clear();
  if (added) added->removeFromParentAndCleanup(true);
  k.picture->setPhysicsBody(nullptr);
  k.picture->removeFromParentAndCleanup(false);
  for (eng::Node* n : {k.tipNode.get(), k.rearNode.get()})
    if (n) {
      n->setPhysicsBody(nullptr);
      n->removeFromParentAndCleanup(true);
    }
  pool->findOrAdd(file).free.push_back(std::move(k));
}

// The tails' textures by path, looked up once per battle (a path makes a string).
eng::Texture* SwordPictures::tailTexture(const char* path) {
  for (auto& [p, t] : m_tailTextures)
    if (std::strcmp(p, path) == 0) return t.get();
  eng::Texture* t = eng::TextureCache::instance().get(path);
  m_tailTextures.emplace_back(path, t);
  return t;
}

eng::MotionStreak* SwordPictures::takeTail(float fadeTime, float minSeg, float stroke, const eng::Color3B& color,
                                           const char* texture) {
  if (SwordPictures* pool = s_current)
    if (!pool->m_tails.empty()) {
      eng::RefPtr<eng::MotionStreak> t = std::move(pool->m_tails.back());
      pool->m_tails.pop_back();
      if (t->restart(fadeTime, minSeg, stroke, color, pool->tailTexture(texture))) {
        // The caller holds the tail from here as it holds a new one (autoreleased).
        t->retain();
        t->autorelease();
        return t.get();
      }
    }
  if (SwordPictures* pool = s_current) return eng::MotionStreak::create(fadeTime, minSeg, stroke, color, pool->tailTexture(texture));
  return eng::MotionStreak::create(fadeTime, minSeg, stroke, color, std::string(texture));
}

void SwordPictures::giveTail(eng::MotionStreak* tail) {
  SwordPictures* pool = s_current;
  if (!tail) return;
  eng::RefPtr<eng::MotionStreak> keep(tail);
  tail->removeFromParentAndCleanup(true);
  if (pool && eng::Director::current()) pool->m_tails.push_back(std::move(keep));
}
