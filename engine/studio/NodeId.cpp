/*
 * Keeps a node's studio id in its identifier string, where empty means no id.
 */
#include "engine/studio/NodeId.h"

#include "engine/scene/Node.h"

namespace eng {

void setNodeId(Node* n, const std::string& id) {
  if (n) n->setIdentifier(id);
}

const std::string* explicitNodeId(const Node* n) {
  if (!n || n->getIdentifier().empty()) return nullptr;
  return &n->getIdentifier();
}

}  // namespace eng
