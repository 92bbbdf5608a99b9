/*
 * Plays the response to a sword hit from a style's table. The sound comes first and needs no row;
 * the row found by rowFor then decides on substitute, effect and shake. The sword must not be
 * null.
 */
#include "swords/SwordHitEffects.h"

#include "app/GlobalOperationsManager.h"
#include "audio/SoundEngine.h"
#include "common/EffectsManager.h"
#include "engine/core/Random.h"
#include "swords/SwordBase.h"
#include "swords/SwordsSubstitutesManager.h"

const SwordHitRow* SwordHitStyle::rowFor(CollisionObjectKind kind) const {
  // The first row of a kind wins; a later duplicate is not reached.
  for (const SwordHitRow& r : rows)
    if (r.kind == kind) return &r;
  return nullptr;
}

void playSwordHitEffect(const SwordHitStyle& style, SwordBase* sword, CollisionObjectKind kind,
                        const std::string& name) {
  SoundEvent& hit = sword->getSoundEvent();
  hit.SetParam("texture", SoundEngine::GetObjectTextureValue(kind));
  hit.PlayAt(sword->getWorldPosition().x);

  const SwordHitRow* row = style.rowFor(kind);
  if (!row) return;
  const float rotation = sword->getSpriteRotation();
  // The substitute keeps the picture's own place and angle; the turn worked out below is for the
  // effect at the tip.
  if (row->leavesSubstitute)
    SwordsSubstitutesManager::getInstance()->creatSwordsSubstitutes(
        style.substituteKind, sword->getSpritePosition(), sword->getVelocity(), rotation, sword->getScale(),
        sword->getLifeTime() == 1 ? style.crackedSubstitute : "");
  // e_alongSword keeps this value; at a rotation of 30, e_backAlongSword gives -150.
  float turn = rotation;
  if (row->turn == SwordHitTurn::e_random) turn = eng::Random::rand01() * 360;
  else if (row->turn == SwordHitTurn::e_backAlongSword) turn = rotation - 180;
  if (row->showsEffect)
    EffectsManager::getInstance()->creatEffectsAction(row->effect, sword->getPosition(), turn, row->scale,
                                                      row->namedVariant ? name : "");
  if (row->shake > 0) GlobalOperationsManager::getInstance()->screenShakeCreat(row->shake, row->shake, 0.1f);
}
