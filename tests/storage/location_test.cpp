// Where the shared store lives.
#include <cstdlib>
#include <optional>

#include "StoreFixture.h"
#include "engine/storage/KeyValueStore.h"

using eng::KeyValueStore;

namespace {

// Sets an environment variable for one scope.
class EnvVar {
 public:
  // The old value is copied before setenv runs, because the pointer from getenv may not stay valid
  // once the environment changes. The name is kept as a bare pointer and must outlive the object,
  // as a literal does.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    // Null removes the variable, which is a different case from setting it to an empty string.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StoreLocation, FollowsTheXdgRules) {
  EnvVar home("HOME", "/home/tester");
  {
    EnvVar xdg("XDG_DATA_HOME", "/data/xdg");
    EXPECT_EQ(KeyValueStore::defaultDirectory(), "/data/xdg/velmora");
  }
  // Unset, empty and relative values each fall back to HOME. The cast gives the three list entries
  // one type, without which the loop would not compile.
  for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    EnvVar xdg("XDG_DATA_HOME", ignored);
    EXPECT_EQ(KeyValueStore::defaultDirectory(), "/home/tester/.local/share/velmora");
  }
}

TEST_F(StoreFixture, TheSharedStoreMovesWithSetDirectory) {
  const std::string first = dir_ + "/a/b", second = dir_ + "/c";
  KeyValueStore::setDirectory(first);
  KeyValueStore& store = KeyValueStore::instance();
  EXPECT_EQ(store.path(), first + "/store.sqlite");
  ASSERT_TRUE(store.isPersistent());  // the folders were created
  store.setIntegerForKey("numOfPassSmallLevel", 4);

  KeyValueStore::setDirectory(second);
  EXPECT_EQ(&KeyValueStore::instance(), &store);  // the same object, now on the new file
  EXPECT_EQ(store.path(), second + "/store.sqlite");
  EXPECT_FALSE(store.hasKey("numOfPassSmallLevel"));

  // The value 4 returns because it was kept in the first folder's file, not carried along by the
  // shared object.
  KeyValueStore::setDirectory(first);
  EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("numOfPassSmallLevel"), 4);

  KeyValueStore::useInMemory();
  EXPECT_FALSE(KeyValueStore::instance().isPersistent());
  EXPECT_FALSE(KeyValueStore::instance().hasKey("numOfPassSmallLevel"));
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
