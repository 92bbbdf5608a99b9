#pragma once
// What every monster's look file must offer, declared once for all of them.
#include <initializer_list>

#include "engine/studio/AssetContract.h"

// The leaves that flash white when hurt ("**/*highLight*"), `animations`, and
// the blow at the frame event "attack" of the animation "attack". A monster
// adds its own nodes to the file returned.
eng::AssetContract::File& declareMonsterLook(eng::AssetContract& c, const char* file,
                                             std::initializer_list<const char*> animations);
