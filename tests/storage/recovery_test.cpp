// Files that are not a usable store: the game must go on and lose nothing it can keep.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "StoreFixture.h"
#include "engine/storage/KeyValueStore.h"

using eng::KeyValueStore;
namespace fs = std::filesystem;

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void spit(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string garbage(size_t n) {
  std::string s(n, '\0');
  uint32_t x = 12345;
  for (char& c : s) c = char((x = x * 1103515245u + 12345u) >> 24);
  return s;
}

// A real store, cut short after its first pages.
std::string truncatedStore(const std::string& path) {
  {
    auto s = KeyValueStore::open(path);
    for (int i = 0; i < 300; ++i) s->setStringForKey("key" + std::to_string(i), std::string(500, 'x'));
  }
  std::string whole = slurp(path);
  fs::remove(path);
  return whole.substr(0, whole.size() / 3);
}

// A database of another program: one that happens to use the same table name, or other tables.
std::string foreignDatabase(const std::string& path, const char* sql = "CREATE TABLE entries (a, b); INSERT INTO entries VALUES (1, 2);") {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::string bytes = slurp(path);
  fs::remove(path);
  return bytes;
}

TEST_F(StoreFixture, ACorruptFileIsMovedAsideAndReplaced) {
  const std::string scratch = dir_ + "/scratch.sqlite";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"garbage bytes", garbage(4096)},
      {"a text file", "not a database\n"},
      {"a database header over garbage", std::string("SQLite format 3\0", 16) + garbage(4080)},
      {"a store cut short", truncatedStore(scratch)},
      {"another program's database", foreignDatabase(scratch)},
      {"another program's database with other tables",
       foreignDatabase(scratch, "CREATE TABLE scores (who, points); INSERT INTO scores VALUES ('x', 3);")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    spit(file(), c.bytes);
    errors_.clear();

    auto s = KeyValueStore::open(file());
    ASSERT_TRUE(s->isPersistent());
    const std::string aside = file() + ".corrupt-1";
    EXPECT_TRUE(loggedOnce({file(), aside}));
    EXPECT_TRUE(slurp(aside) == c.bytes);  // kept as it was, for whoever wants to look
    EXPECT_FALSE(s->hasKey("key1"));

    ASSERT_TRUE(s->setIntegerForKey("numOfPassBigLevel", 2));
    s.reset();
    EXPECT_EQ(KeyValueStore::open(file())->getIntegerForKey("numOfPassBigLevel"), 2);
  }
}

TEST_F(StoreFixture, EachCorruptFileGetsItsOwnName) {
  spit(file(), "first");
  KeyValueStore::open(file());
  spit(file(), "second");
  KeyValueStore::open(file());
  EXPECT_EQ(slurp(file() + ".corrupt-1"), "first");
  EXPECT_EQ(slurp(file() + ".corrupt-2"), "second");
}

// A write-ahead log left by a killed process holds part of the corrupt file's
// data: it moves aside with the file, untouched, and the new store starts empty.
TEST_F(StoreFixture, ALeftoverLogMovesAsideWithTheFile) {
  {
    auto s = KeyValueStore::open(file());
    for (int i = 0; i < 100; ++i) s->setStringForKey("key" + std::to_string(i), std::string(500, 'x'));
  }
  pid_t pid = fork();
  if (pid == 0) _exit(KeyValueStore::open(file())->setStringForKey("old", "value") ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(fs::exists(file() + "-wal"));
  spit(file(), garbage(fs::file_size(file())));

  auto s = KeyValueStore::open(file());
  EXPECT_TRUE(fs::exists(file() + ".corrupt-1-wal"));
  EXPECT_FALSE(s->hasKey("old"));
  EXPECT_FALSE(s->hasKey("key1"));
  EXPECT_TRUE(s->setStringForKey("new", "value"));
}

TEST_F(StoreFixture, AnEmptyFileIsANewStore) {
  spit(file(), "");
  auto s = KeyValueStore::open(file());
  EXPECT_TRUE(s->isPersistent());
  EXPECT_TRUE(s->setBoolForKey("firstLogin", true));
  EXPECT_TRUE(errors_.empty());
  EXPECT_FALSE(fs::exists(file() + ".corrupt-1"));
}

// Files that cannot be opened are not corrupt: they stay where they are and the
// run keeps its values in memory.
TEST_F(StoreFixture, AnUnusablePlaceFallsBackToMemory) {
  spit(dir_ + "/blocker", "a file where a folder should be");
  fs::create_directories(dir_ + "/folder/store.sqlite");
  const std::string places[] = {dir_ + "/blocker/sub/store.sqlite", dir_ + "/folder/store.sqlite"};
  for (const auto& place : places) {
    SCOPED_TRACE(place);
    errors_.clear();
    auto s = KeyValueStore::open(place);
    EXPECT_FALSE(s->isPersistent());
    EXPECT_TRUE(loggedOnce({place, "memory"}));
    EXPECT_TRUE(s->setIntegerForKey("isOpenMusic", 0));
    EXPECT_EQ(s->getIntegerForKey("isOpenMusic", -1), 0);
  }
  EXPECT_TRUE(fs::is_directory(dir_ + "/folder/store.sqlite"));
  EXPECT_EQ(slurp(dir_ + "/blocker"), "a file where a folder should be");
}

}  // namespace
