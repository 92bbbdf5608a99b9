/*
 * Declares a look file's highlight sprites, animations and attack event in one chain, returning
 * the file so callers can extend it.
 */
#include "enemies/MonsterContract.h"

eng::AssetContract::File& declareMonsterLook(eng::AssetContract& c, const char* file,
                                             std::initializer_list<const char*> animations) {
  eng::AssetContract::File& f = c.file(file).node("**/*highLight*", eng::NodeKind::SPRITE);
  for (const char* a : animations) f.animation(a);
  return f.animation("attack").event("attack", "attack");
}
