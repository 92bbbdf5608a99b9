#pragma once
// The engine sample scene: sprites with running actions, a colour layer
// fading, a draw node, a render texture, a motion streak and a line of text.
namespace eng {
class Scene;
}

namespace velmora {
eng::Scene* makeSampleScene();
}
