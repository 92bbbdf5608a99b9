#pragma once
// Fire-and-forget effect animations played once at a point of the
// battlefield, and the manager that holds them (one per battle scene).
//
// The manager keeps the effects that have finished, one free list per effect
// file, and shows them again instead of building a new tree from the studio
// file: a battle's hits allocate nothing once each effect has been shown (or
// preloaded at level load) as often as it is on screen at once.
#include <array>
#include <string>
#include <vector>

#include "common/GameKinds.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace eng {
class Timeline;
}

class EffectsManager;

class EffectShow : public eng::Node {
 public:
  // Built hidden; show() plays it. Null for a slot out of range.
  static EffectShow* create(int slot);
  bool init(int slot);
  // Plays the animation from its first frame at a place of the manager.
  void show(const eng::Vec2& position, float rotation, float scale);
  // End of the animation: hides the effect, takes it out of the manager and
  // gives it back to the manager's free list. Runs inside the timeline's
  // last-frame callback (an action step): it does not clean the node up
  // (its timeline stays with it for the next showing).
  void playEffectOver();
  bool isShowing() const { return m_showing; }
  int slot() const { return m_slot; }

  // The effect files: one slot per kind, then the "ice" variants of kinds 7 and 8.
  static constexpr int kSlots = 11;
  static int effectSlot(EffectKind kind, const std::string& variant);
  static const char* slotFile(int slot);  // "" out of range
  // How many of a slot a battle shows at once at most (the bot's battles of
  // every area): what the opening frames build.
  static int shownAtOnce(int slot);
  // The scene file of a kind and variant ("ice" matters for kinds 7 and 8 only).
  static std::string effectFile(EffectKind kind, const std::string& variant);

 private:
  eng::Node* m_pEffectNode = nullptr;    // the only child, kept for every showing
  eng::Timeline* m_pTimeline = nullptr;  // run by the child
  int m_slot = -1;
  bool m_showing = false;
};

class EffectsManager : public eng::Node {
 public:
  static EffectsManager* getInstance();
  static EffectsManager* m_pEffectsManager;
  ~EffectsManager() override;
  bool init() override { return true; }

  // Runs inside physics contact callbacks (sword and projectile hits) and
  // frame events: it only adds a node (from the free list when one waits)
  // and makes or touches no physics body.
  void creatEffectsAction(EffectKind kind, const eng::Vec2& position, float rotation, float scale,
                          const std::string& variant);
  // Makes every effect until `count` of it exist (into the free lists), so that the first
  // hits of a battle neither read nor build a studio file: at once, or one
  // effect a frame from the next frame on (the level's opening frames, so
  // that the level load does not wait for them).
  void preloadEffects(int count);
  void preloadEffectsOverFrames(int count);
  // One effect a frame until each slot has its shownAtOnce.
  void preloadEffectsOverFrames();
  // Finished effects waiting to be shown again, of one slot.
  size_t freeCount(int slot) const;

  // Called by an effect that finished, inside its timeline's last-frame
  // callback (an action step): it only keeps a reference.
  void recycle(EffectShow* effect);

 private:
  // Builds one effect of a slot that has fewer made than `count` (of that
  // slot; a negative count: shownAtOnce); false when none has.
  bool preloadOne(int count);

  std::array<std::vector<eng::RefPtr<EffectShow>>, EffectShow::kSlots> m_free;
  std::array<int, EffectShow::kSlots> m_built{};  // effects made per slot, shown or not
};
