#include <gtest/gtest.h>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

using namespace eng;

TEST(Ref, AutoreleasedObjectsLiveUntilThePoolDrains) {
  AutoreleasePool::instance().drain();
  long before = Ref::liveCount();
  Node* n = Node::create();
  EXPECT_EQ(Ref::liveCount(), before + 1);
  RefPtr<Node> held(n);
  AutoreleasePool::instance().drain();
  EXPECT_EQ(n->getReferenceCount(), 1u);
  held.reset();
  EXPECT_EQ(Ref::liveCount(), before);
}

TEST(Ref, ParentKeepsChildrenAndReleasesThem) {
  AutoreleasePool::instance().drain();
  long before = Ref::liveCount();
  {
    RefPtr<Node> parent(Node::create());
    for (int i = 0; i < 3; ++i) parent->addChild(Node::create());
    AutoreleasePool::instance().drain();
    EXPECT_EQ(Ref::liveCount(), before + 4);
  }
  EXPECT_EQ(Ref::liveCount(), before);
}
