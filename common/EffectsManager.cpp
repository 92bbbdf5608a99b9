/*
 * Plays one-shot effects from reusable nodes. creatEffectsAction() turns a kind and variant into a
 * slot, takes a waiting EffectShow from that slot's free list or builds one, adds it as a child
 * and starts it. When its timeline reaches the last frame, playEffectOver() detaches it and
 * recycle() puts it back in the list. Preloading fills the same lists beforehand, and m_built
 * counts what was made for a slot, so effects on screen are not built a second time.
 */
#include "common/EffectsManager.h"

#include "engine/studio/AssetContract.h"
#include "engine/studio/StudioLoader.h"
#include "engine/studio/Timeline.h"

EffectsManager* EffectsManager::m_pEffectsManager = nullptr;

namespace {
// These two must match the positions of the ice rows in kSlotDefs, which follow the nine rows of
// kinds 0 to 8.
constexpr int kIceEnemyHitSlot = 9;
constexpr int kIceHitHeroRangeSlot = 10;
struct SlotDef {
  const char* file = "";
  int shownAtOnce = 1;
};
// A missing row would still compile, as an entry with an empty file name. The counts add up to 21
// effects, with 1 for each row that names none.
constexpr SlotDef kSlotDefs[EffectShow::kSlots] = {
    {.file = "Effects/EnemyAppear/EnemyAppear.csb", .shownAtOnce = 5},  // e_enemyAppear
    {.file = "Effects/EnemyDie/EnemyDie.csb", .shownAtOnce = 2},        // e_enemyDie
    {.file = "Effects/HitEnemy1/HitEnemy1.csb", .shownAtOnce = 5},      // e_hitEnemy1
    {.file = "Effects/HitEnemy2/HitEnemy2.csb"},                        // e_hitEnemy2
    {.file = "Effects/SwordsHit1/SwordsHit1.csb", .shownAtOnce = 2},    // e_swordsHit1
    {.file = "Effects/SwordsHit2/SwordsHit2.csb"},                      // e_swordsHit2
    {.file = "Effects/HitHeroMelee/HitHreoMelee.csb"},                  // e_hitHeroMelee
    {.file = "Effects/HitHeroRange/HitHeroRange.csb"},                  // e_hitHeroRange
    {.file = "Effects/EnemyHit/EnemyHit.csb"},                          // e_enemyHit
    {.file = "Effects/EnemyHit/EnemyHitIce.csb"},                       // e_enemyHit, "ice"
    {.file = "Effects/HitHeroRange/HitHeroRangeIce.csb"},               // e_hitHeroRange, "ice"
};
}  // namespace

// The variant changes the slot for two kinds only: e_hitHeroRange with "ice" gives 10, while
// e_hitEnemy1 with "ice" stays at 2.
int EffectShow::effectSlot(EffectKind kind, const std::string& variant) {
  if (kind < e_enemyAppear || kind > e_enemyHit) return -1;
  if (variant == "ice") {
    if (kind == e_enemyHit) return kIceEnemyHitSlot;
    if (kind == e_hitHeroRange) return kIceHitHeroRangeSlot;
  }
  return int(kind);
}

const char* EffectShow::slotFile(int slot) { return slot >= 0 && slot < kSlots ? kSlotDefs[slot].file : ""; }

int EffectShow::shownAtOnce(int slot) { return slot >= 0 && slot < kSlots ? kSlotDefs[slot].shownAtOnce : 0; }

std::string EffectShow::effectFile(EffectKind kind, const std::string& variant) {
  return slotFile(effectSlot(kind, variant));
}

EffectShow* EffectShow::create(int slot) { return eng::createAndInit<EffectShow>(slot); }

bool EffectShow::init(int slot) {
  if (slot < 0 || slot >= kSlots || !eng::Node::init()) return false;
  m_slot = slot;
  m_pEffectNode = eng::StudioLoader::createNode(kSlotDefs[slot].file);
  m_pTimeline = eng::StudioLoader::createTimeline(kSlotDefs[slot].file);
  if (!m_pEffectNode || !m_pTimeline) return false;
  // The timeline is started once here and stays on the child; show() only rewinds it.
  m_pEffectNode->runAction(m_pTimeline);
  m_pTimeline->setLastFrameCallFunc([this] { playEffectOver(); });
  m_pEffectNode->setVisible(false);
  addChild(m_pEffectNode);
  return true;
}

void EffectShow::show(const eng::Vec2& position, float rotation, float scale) {
  m_showing = true;
  m_pEffectNode->setVisible(true);
  m_pTimeline->gotoFrameAndPlay(0, false);  // the first frame's pose, then the place over it
  m_pEffectNode->setPosition(position);
  m_pEffectNode->setRotation(rotation);
  m_pEffectNode->setScale(scale);
}

void EffectShow::playEffectOver() {
  // One showing ends once: a last-frame call while the effect is hidden must not hand it back
  // again.
  if (!m_showing) return;
  m_showing = false;
  m_pTimeline->pause();
  m_pEffectNode->setVisible(false);
  // The parent may hold the last reference, since the free list gave up its own, so this one keeps
  // the effect alive until recycle() has stored it.
  eng::RefPtr<EffectShow> keep(this);
  // Read before the removal, which clears the parent. recycle() in turn refuses an effect that
  // still has a parent or is showing.
  auto* manager = dynamic_cast<EffectsManager*>(getParent());
  removeFromParentAndCleanup(false);  // the timeline stays on the child, paused with it
  if (manager) manager->recycle(this);
}

EffectsManager* EffectsManager::getInstance() {
  if (!m_pEffectsManager) {
    m_pEffectsManager = new EffectsManager();
    m_pEffectsManager->init();
    m_pEffectsManager->autorelease();
  }
  return m_pEffectsManager;
}

EffectsManager::~EffectsManager() {
  if (m_pEffectsManager == this) m_pEffectsManager = nullptr;
  removeAllChildren();
  // Waiting effects are no longer children, so removeAllChildren() does not reach them.
  for (auto& list : m_free)
    for (auto& e : list) e->cleanup();  // their timelines leave the action manager with them
}

void EffectsManager::recycle(EffectShow* effect) {
  if (!effect || effect->isShowing() || effect->getParent()) return;
  auto& list = m_free[size_t(effect->slot())];
  // An effect listed twice would be handed out a second time while still on screen.
  for (auto& e : list)
    if (e.get() == effect) return;
  list.emplace_back(effect);
}

size_t EffectsManager::freeCount(int slot) const {
  return slot >= 0 && slot < EffectShow::kSlots ? m_free[size_t(slot)].size() : 0;
}

// Slots are filled in order: with a negative count and nothing built, the first five calls make
// slot 0 and the sixth starts slot 1.
bool EffectsManager::preloadOne(int count) {
  for (int slot = 0; slot < EffectShow::kSlots; ++slot) {
    const int wanted = count < 0 ? EffectShow::shownAtOnce(slot) : count;
    if (m_built[size_t(slot)] >= wanted) continue;
    auto& list = m_free[size_t(slot)];
    list.reserve(size_t(wanted) * 2);
    // Counted before the build, so a file that fails to load is not tried forever by the loop in
    // preloadEffects().
    ++m_built[size_t(slot)];
    if (EffectShow* e = EffectShow::create(slot)) list.emplace_back(e);
    return true;
  }
  return false;
}

void EffectsManager::preloadEffects(int count) {
  while (preloadOne(count)) {
  }
}

void EffectsManager::preloadEffectsOverFrames() { preloadEffectsOverFrames(-1); }

void EffectsManager::preloadEffectsOverFrames(int count) {
  // Starting from nothing with a count of -1, 21 calls build an effect each and the next one finds
  // nothing to do and ends the schedule.
  schedule([this, count](float) {
    if (!preloadOne(count)) unschedule("preloadEffects");
  }, "preloadEffects");
}

void EffectsManager::creatEffectsAction(EffectKind kind, const eng::Vec2& position, float rotation, float scale,
                                        const std::string& variant) {
  const int slot = EffectShow::effectSlot(kind, variant);
  if (slot < 0) return;
  auto& list = m_free[size_t(slot)];
  eng::RefPtr<EffectShow> e;
  if (!list.empty()) {
    e = std::move(list.back());
    list.pop_back();
  } else {
    // An empty list means that all effects of this slot are on screen or none was made yet. The
    // new one joins the free list when it finishes.
    e = EffectShow::create(slot);
    ++m_built[size_t(slot)];
  }
  if (!e) return;
  // Added before it is shown, because playEffectOver() finds the manager through the parent.
  addChild(e.get(), 100);
  e->show(position, rotation, scale);
}

ASSET_CONTRACT(effects) {
  for (int slot = 0; slot < EffectShow::kSlots; ++slot) c.file(EffectShow::slotFile(slot));
}
