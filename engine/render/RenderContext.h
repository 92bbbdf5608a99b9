#pragma once
// Shared between the renderer and its textures: which SDL renderer runs, and
// a generation number that changes whenever it goes away (its textures die with it).
#include <cstdint>

struct SDL_Renderer;

namespace eng::detail {

SDL_Renderer* activeRenderer();
uint32_t rendererGeneration();
void setActiveRenderer(SDL_Renderer* r);  // null bumps the generation

}  // namespace eng::detail
