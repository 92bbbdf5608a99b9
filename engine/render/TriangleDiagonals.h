#pragma once
#include <SDL.h>

namespace eng {

// SDL's software renderer draws two triangles that make an axis-aligned
// rectangle of one colour as a single rectangle when they share the
// top-left/bottom-right diagonal. That path samples textures exactly (the
// triangle path falls a texel short) but ignores the blend mode of solid
// colours. So textured pairs get that diagonal and solid ones the other.
// Other renderers draw the same triangles either way.
void chooseDiagonals(const SDL_Vertex* v, int* idx, int ni, bool textured);

}  // namespace eng
