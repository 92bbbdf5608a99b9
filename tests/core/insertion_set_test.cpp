// The insertion-ordered set: walked in the order the objects came, whatever
// their addresses; no object twice; found and erased by a pointer of a
// derived class; erasing keeps the order of the rest; it holds its RefPtrs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/InsertionSet.h"
#include "engine/core/Ref.h"

namespace {

struct Item : eng::Ref {
  explicit Item(int n) : n(n) {}
  int n;
};
struct Special : Item {
  using Item::Item;
};

std::vector<int> order(const eng::InsertionSet<eng::RefPtr<Item>>& set) {
  std::vector<int> out;
  for (const auto& i : set) out.push_back(i->n);
  return out;
}

TEST(InsertionSet, KeepsTheOrderTheObjectsCameIn) {
  // Allocated in one order, inserted in another: the walk follows the inserts.
  std::vector<Item*> made;
  for (int n = 0; n < 5; ++n) made.push_back(n == 3 ? new Special(n) : new Item(n));
  eng::InsertionSet<eng::RefPtr<Item>> set;
  for (int n : {4, 1, 3, 0, 2}) EXPECT_TRUE(set.insert(made[n]).second);
  for (Item* i : made) i->release();  // the set holds them now
  EXPECT_EQ(order(set), (std::vector<int>{4, 1, 3, 0, 2}));

  Item* three = set.begin()[2].get();
  EXPECT_FALSE(set.insert(three).second) << "no object twice";
  EXPECT_EQ(set.size(), 5u);
  const Special* special = static_cast<Special*>(three);
  EXPECT_TRUE(set.contains(special));
  EXPECT_EQ(set.count(special), 1u);

  eng::RefPtr<Item> keep(three);
  EXPECT_EQ(set.erase(special), 1u);
  EXPECT_EQ(set.erase(special), 0u);
  EXPECT_EQ(keep->getReferenceCount(), 1u) << "the set let go of its reference";
  EXPECT_EQ(order(set), (std::vector<int>{4, 1, 0, 2}));

  auto next = set.erase(set.find(set.begin()[1]));
  EXPECT_EQ((*next)->n, 0);
  EXPECT_EQ(order(set), (std::vector<int>{4, 0, 2}));
  EXPECT_TRUE(set.insert(keep).second);
  EXPECT_EQ(order(set), (std::vector<int>{4, 0, 2, 3})) << "a returning object goes last";
}

}  // namespace
