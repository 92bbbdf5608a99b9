#pragma once
// Starts the battle of a level from a screen. The battle scene is a single
// object while it exists, so the start waits, a frame at a time, until the
// previous battle has gone.
#include "common/GameKinds.h"
#include "engine/scene/Node.h"

void startBattleFrom(eng::Node* screen, LevelKind area, int levelCount, int level);
