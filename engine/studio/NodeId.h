#pragma once
// Timeline identifiers of nodes. A node's identifier is the `id` its studio
// file gave it, or else its name path below the node the timeline runs on
// ("body/sword"). Name paths are what binds a timeline from one file to the
// tree of another file whose node names match.
#include <string>

namespace eng {

class Node;

// Stores an explicit identifier (an empty one removes it).
void setNodeId(Node* n, const std::string& id);
// The explicit identifier, or null.
const std::string* explicitNodeId(const Node* n);

}  // namespace eng
