/*
 * Checks the typed get, set, delete and has calls of KeyValueStore. Each TEST_P runs once on a
 * file store and once in memory, as the bool parameter decides, while the two plain StoreFixture
 * tests need a real file: one plants damaged rows through the raw SQLite API, the other closes and
 * reopens the store. Refusals and type mismatches are judged both by the value returned and by the
 * lines the fixture gathers in errors_, so a test that counts lines case by case must clear that
 * list each time.
 */
#include <sqlite3.h>

#include <climits>
#include <functional>
#include <cmath>
#include <memory>

#include "StoreFixture.h"
#include "engine/storage/KeyValueStore.h"

using eng::KeyValueStore;

namespace {

// Every behaviour holds for a store on a file and for one in memory.
class StoreValues : public StoreFixture, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The base runs first because file() builds on the folder made there.
    StoreFixture::SetUp();
    store_ = GetParam() ? KeyValueStore::open(file()) : KeyValueStore::inMemory();
    ASSERT_EQ(store_->isPersistent(), GetParam());
  }
  // Still open when TearDown deletes the folder, since members are destroyed only after TearDown
  // has run.
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(StoreValues, AbsentKeysGiveTheDefaults) {
  KeyValueStore& s = *store_;
  EXPECT_EQ(s.getIntegerForKey("isOpenMusic", -1), -1);
  EXPECT_EQ(s.getIntegerForKey("isOpenMusic"), 0);
  EXPECT_EQ(s.getFloatForKey("volume", 0.75f), 0.75f);
  EXPECT_TRUE(s.getBoolForKey("gameHaveEnd", true));
  EXPECT_FALSE(s.getBoolForKey("gameHaveEnd"));
  EXPECT_EQ(s.getStringForKey("helpCheckMap", "x|"), "x|");
  EXPECT_EQ(s.getStringForKey("helpCheckMap"), "");
  // The reads above passed defaults for this key, and none of them stored one.
  EXPECT_FALSE(s.hasKey("isOpenMusic"));
  EXPECT_TRUE(errors_.empty());  // a missing key is not a fault
}

TEST_P(StoreValues, ValuesComeBackExactly) {
  KeyValueStore& s = *store_;
  // The fallback 7 is not among the values, so a lost write cannot pass for a correct read.
  for (int v : {0, 1, -1, INT_MAX, INT_MIN}) {
    ASSERT_TRUE(s.setIntegerForKey("n", v));
    EXPECT_EQ(s.getIntegerForKey("n", 7), v);
  }
  for (float v : {0.5f, -3.25f, 1e-30f, 3.4e38f, INFINITY}) {
    ASSERT_TRUE(s.setFloatForKey("f", v));
    EXPECT_EQ(s.getFloatForKey("f", 7.f), v);
  }
  for (bool v : {true, false}) {
    ASSERT_TRUE(s.setBoolForKey("b", v));
    // The fallback is the opposite of the stored value, so a read that found nothing would fail.
    EXPECT_EQ(s.getBoolForKey("b", !v), v);
  }
  // The empty text must come back as empty, not as "default". The text with a zero byte is built
  // with its length of 3, since a plain literal would end after the a.
  const std::string texts[] = {"", "1|2|", "\xE8\x8D\x92\xE6\x9D\x91\xE4\xB8\x80", std::string("a\0b", 3),
                               "'); DROP TABLE entries; --", std::string(100000, 'z')};
  for (const auto& v : texts) {
    ASSERT_TRUE(s.setStringForKey("s", v));
    EXPECT_EQ(s.getStringForKey("s", "default"), v);
  }
  // Keys are plain data too.
  ASSERT_TRUE(s.setIntegerForKey("o'hara\"; --", 5));
  EXPECT_EQ(s.getIntegerForKey("o'hara\"; --"), 5);
  EXPECT_TRUE(errors_.empty());
}

TEST_P(StoreValues, KeysAreIndependentAndDeletable) {
  KeyValueStore& s = *store_;
  ASSERT_TRUE(s.setIntegerForKey("playerAisOpenMusic", 0));
  ASSERT_TRUE(s.setIntegerForKey("isOpenMusic", 1));
  EXPECT_EQ(s.getIntegerForKey("playerAisOpenMusic", -1), 0);
  EXPECT_TRUE(s.hasKey("isOpenMusic"));
  ASSERT_TRUE(s.deleteValueForKey("isOpenMusic"));
  EXPECT_FALSE(s.hasKey("isOpenMusic"));
  EXPECT_EQ(s.getIntegerForKey("isOpenMusic", -1), -1);
  // Deleting a key that does not exist counts as success.
  EXPECT_TRUE(s.deleteValueForKey("never-set"));
  EXPECT_EQ(s.getIntegerForKey("playerAisOpenMusic", -1), 0);
}

TEST_P(StoreValues, ASetReplacesTheType) {
  KeyValueStore& s = *store_;
  ASSERT_TRUE(s.setIntegerForKey("k", 3));
  ASSERT_TRUE(s.setStringForKey("k", "three"));
  EXPECT_EQ(s.getStringForKey("k"), "three");
}

TEST_P(StoreValues, NaNIsRefusedAndTheOldValueKept) {
  KeyValueStore& s = *store_;
  ASSERT_TRUE(s.setFloatForKey("f", 2.5f));
  // A refused set returns false, logs one line with the quoted key and leaves 2.5 in place.
  EXPECT_FALSE(s.setFloatForKey("f", NAN));
  EXPECT_EQ(s.getFloatForKey("f"), 2.5f);
  EXPECT_TRUE(loggedOnce({"\"f\""}));
}

// Asking for another type than the one stored logs one line naming the key.
TEST_P(StoreValues, WrongTypeGivesTheDefault) {
  // No conversion takes place between types, even where one would be easy: the text "12" read as
  // an integer gives the fallback -1, not 12, and the integer 12 read as a float gives 9.
  KeyValueStore& s = *store_;
  s.setStringForKey("text", "12");
  s.setIntegerForKey("int", 12);
  s.setBoolForKey("bool", true);
  s.setFloatForKey("float", 1.5f);
  struct Case {
    const char* key;
    std::function<bool()> readsDefault;
  } cases[] = {
      {"text", [&] { return s.getIntegerForKey("text", -1) == -1; }},
      {"int", [&] { return s.getStringForKey("int", "d") == "d"; }},
      {"int", [&] { return s.getFloatForKey("int", 9.f) == 9.f; }},
      {"bool", [&] { return s.getIntegerForKey("bool", -1) == -1; }},
      {"float", [&] { return s.getBoolForKey("float", false) == false; }},
      {"text", [&] { return s.getBoolForKey("text", true) == true; }},
  };
  for (const auto& c : cases) {
    // loggedOnce fails on more than one line, so lines of the previous case must go first.
    errors_.clear();
    EXPECT_TRUE(c.readsDefault()) << c.key;
    EXPECT_TRUE(loggedOnce({std::string("\"") + c.key + "\""})) << c.key;
  }
}

INSTANTIATE_TEST_SUITE_P(FileAndMemory, StoreValues, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

// Values damaged behind the store's back: the right type name over the wrong
// kind of value, an integer out of range, an unknown type name.
TEST_F(StoreFixture, DamagedRowsGiveTheDefault) {
  // The temporary store is destroyed at the end of this statement, which leaves a closed file
  // whose entries table exists before SQLite opens it directly.
  KeyValueStore::open(file())->setIntegerForKey("seed", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  // The columns are key, type name and value. 1099511627776 is 2^40, far above the int limit of
  // 2147483647, so it must be refused rather than cut down to 32 bits.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO entries VALUES ('textInInt', 'integer', 'abc');"
                         "INSERT INTO entries VALUES ('huge', 'integer', 1099511627776);"
                         "INSERT INTO entries VALUES ('odd', 'blob', x'00');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto s = KeyValueStore::open(file());
  const struct {
    const char* key;
    const char* found;  // the line says what the row holds
  } rows[] = {{"textInInt", "the text \"abc\""}, {"huge", "the integer 1099511627776"}, {"odd", "type \"blob\""}};
  for (const auto& row : rows) {
    errors_.clear();
    EXPECT_EQ(s->getIntegerForKey(row.key, -4), -4) << row.key;
    EXPECT_TRUE(loggedOnce({std::string("\"") + row.key + "\"", "should hold an integer", row.found})) << row.key;
  }
  // Damaged rows do not spoil a good row in the same table.
  EXPECT_EQ(s->getIntegerForKey("seed"), 1);
}

TEST_F(StoreFixture, ValuesSurviveClosingAndReopening) {
  {
    // The inner scope destroys this store, so the second open reads from the file after a normal
    // close.
    auto s = KeyValueStore::open(file());
    s->setBoolForKey("agreeMentMark", true);
    s->setStringForKey("helpCheckMap", "7|9|");
  }
  auto s = KeyValueStore::open(file());
  EXPECT_TRUE(s->getBoolForKey("agreeMentMark"));
  EXPECT_EQ(s->getStringForKey("helpCheckMap"), "7|9|");
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
