#pragma once
// What a sword style shows when one of its swords hits something: one row per
// collision kind (the effect, how it is turned, its scale, a substitute, a
// screen shake) and one routine that plays a row. A style is a table; a kind
// without a row shows nothing beyond the hit sound.
#include <string>
#include <vector>

#include "common/GameKinds.h"

class SwordBase;

// How a hit effect is turned.
enum class SwordHitTurn {
  e_random,         // any angle in [0, 360)
  e_alongSword,     // as the sword's picture
  e_backAlongSword  // against the sword's flight (rotation - 180)
};

struct SwordHitRow {
  CollisionObjectKind kind = e_objEnemy;
  EffectKind effect = e_swordsHit1;
  SwordHitTurn turn = SwordHitTurn::e_alongSword;
  float scale = 1.2f;
  bool leavesSubstitute = false;  // a picture of the sword slides on and breaks
  bool namedVariant = false;      // the effect's variant is the name of what was hit
  float shake = 0;                // screen shake strength in x and y for 0.1 s; 0 for none
  bool showsEffect = true;        // false: the row only shakes (no effect at the tip)
};

struct SwordHitStyle {
  SwordsKind substituteKind = e_swords;
  // The substitute's name when the sword is down to its last life ("" for none).
  const char* crackedSubstitute = "";
  std::vector<SwordHitRow> rows;

  const SwordHitRow* rowFor(CollisionObjectKind kind) const;
};

// The hit sound (with the "texture" of what was hit), then the row's
// substitute, effect and shake. Reads the sword's life before the hit is taken
// off. Runs inside a contact callback: creates nodes and actions only, never
// destroys a body.
void playSwordHitEffect(const SwordHitStyle& style, SwordBase* sword, CollisionObjectKind kind,
                        const std::string& name);
