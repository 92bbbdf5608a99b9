#pragma once
// Art review: renders a studio file headless into a PNG (velmora --view).
//
//  - anim "" : the whole timeline; anim "name": that animation's frames.
//  - A timeline with frames to show gives a contact sheet of up to 12 of
//    them, evenly spread and labelled; a file without one is shown alone.
//  - Other kinds of file (tile maps) are shown through a loader registered
//    for their extension.
// Each view is fitted into its cell (85 % of the width or 80 % of the height,
// at most 4 times enlarged); a file of another kind by its node's content size. Returns false (after logging) when
// nothing could be rendered or written.
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

bool renderViewToPng(const std::string& path, const std::string& anim, const std::string& pngPath);

// `extension` like ".tmx"; the loader returns the node to show (null on failure).
void setViewLoader(const std::string& extension, std::function<Node*(const std::string& path)> loader);

}  // namespace eng
