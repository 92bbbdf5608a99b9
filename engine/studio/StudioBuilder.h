#pragma once
// Turns studio descriptions into nodes.
#include <string>

#include "engine/scene/Node.h"
#include "engine/studio/StudioDoc.h"

namespace eng {

// The node tree of a file (the root is not null in `doc`). `path` names the
// file in messages and starts the chain of <ref> files.
Node* buildStudioTree(const StudioDoc& doc, const std::string& path);

// The node drawing a look (an image and/or shapes) in a box; null when empty.
Node* buildLook(const LookDesc& look, const Size& box);

// The union of the boxes of everything below `n`, in `n`'s space; false when nothing has a size.
bool contentBounds(const Node* n, Rect& out);

// How far a look reaches from (0, 0): its image size and shape extents.
Size lookExtent(const LookDesc& look);

// Changes the image of a studio sprite or image view (image tracks); other
// nodes ignore it.
void setStudioImage(Node* n, const std::string& path);

}  // namespace eng
