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

namespace {
// Counts its own destruction; its init succeeds unless told to fail.
struct Made : Ref {
  static int destroyed;
  int value = 0;
  ~Made() override { ++destroyed; }
  bool initWithValue(int v, bool ok) {
    value = v;
    return ok;
  }
};
int Made::destroyed = 0;
struct MadeLater : Made {};
}  // namespace

TEST(Ref, CreateWithInitialisesAndAutoreleases) {
  AutoreleasePool::instance().drain();
  const long before = Ref::liveCount();
  Made::destroyed = 0;
  Made* m = createWith(&Made::initWithValue, 7, true);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->value, 7);
  EXPECT_EQ(m->getReferenceCount(), 1u);  // the pool's only
  RefPtr<Made> held(m);
  AutoreleasePool::instance().drain();
  EXPECT_EQ(m->getReferenceCount(), 1u);  // the pool has let go, the holder keeps it
  held.reset();
  EXPECT_EQ(Made::destroyed, 1);
  EXPECT_EQ(Ref::liveCount(), before);
}

TEST(Ref, CreateWithDeletesWhatFailsToInitialise) {
  AutoreleasePool::instance().drain();
  const long before = Ref::liveCount();
  Made::destroyed = 0;
  EXPECT_EQ(createWith(&Made::initWithValue, 7, false), nullptr);
  EXPECT_EQ(Made::destroyed, 1);
  EXPECT_EQ(Ref::liveCount(), before);  // deleted at once, not left to the pool
}

TEST(Ref, CreateWithMakesTheNamedClassWithABaseInit) {
  AutoreleasePool::instance().drain();
  MadeLater* m = createWith<MadeLater>(&Made::initWithValue, 3, true);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->value, 3);
  EXPECT_NE(dynamic_cast<MadeLater*>(static_cast<Ref*>(m)), nullptr);
  AutoreleasePool::instance().drain();
}

namespace {
// On its destruction, autoreleases a new object and drains the pool again
// (as a scene torn down inside a release may).
struct Chained : Ref {
  static int destroyed;
  int depth = 0;
  ~Chained() override {
    ++destroyed;
    if (depth > 0) {
      auto* next = new Chained;
      next->depth = depth - 1;
      next->autorelease();
      AutoreleasePool::instance().drain();
    }
  }
};
int Chained::destroyed = 0;
}  // namespace

TEST(Ref, DrainReleasesWhatReleasesAutoreleaseEvenWhenTheyDrain) {
  AutoreleasePool::instance().drain();
  const long before = Ref::liveCount();
  Chained::destroyed = 0;
  for (int round = 0; round < 2; ++round) {  // the second round runs on the kept lists
    auto* first = new Chained;
    first->depth = 3;
    first->autorelease();
    (new Chained)->autorelease();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
  }
  EXPECT_EQ(Chained::destroyed, 10);
  EXPECT_EQ(Ref::liveCount(), before);
}
