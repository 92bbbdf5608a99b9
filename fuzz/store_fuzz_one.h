#pragma once
// One input as a sequence of operations on the key-value store, shared by the
// libFuzzer target and the bounded run in the storage tests. Besides the
// store's own sets and gets, rows can be written behind its back (any type
// name over any SQLite value), as a damaged or edited file would hold them.
// Beyond not crashing: a value that was set reads back exactly, and a read of
// any row gives either a value of the asked type or the default.
//
// Input: repeated [op byte][key length byte][key][value length byte][value].
#include <sqlite3.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace eng::fuzz {

class StoreInput {
 public:
  StoreInput(const uint8_t* d, size_t n) : d_(d), n_(n) {}
  bool more() const { return at_ < n_; }
  uint8_t byte() { return at_ < n_ ? d_[at_++] : 0; }
  std::string text() {
    size_t len = byte();
    len = std::min(len, n_ - at_);
    std::string s(reinterpret_cast<const char*>(d_ + at_), len);
    at_ += len;
    return s;
  }

 private:
  const uint8_t* d_;
  size_t n_, at_ = 0;
};

// A row the store did not write: type name and value straight into the table.
inline void writeRawRow(const std::string& file, const std::string& key, const std::string& type,
                        const std::string& value, uint8_t valueClass) {
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return sqlite3_close(db), void();
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, type.data(), int(type.size()), SQLITE_TRANSIENT);
  int64_t number = 0;
  std::memcpy(&number, value.data(), std::min(value.size(), sizeof number));
  double real = 0;
  std::memcpy(&real, &number, sizeof real);
  switch (valueClass % 5) {
    case 0: sqlite3_bind_int64(st, 3, number); break;
    case 1: sqlite3_bind_double(st, 3, real); break;
    case 2: sqlite3_bind_text(st, 3, value.data(), int(value.size()), SQLITE_TRANSIENT); break;
    case 3: sqlite3_bind_blob(st, 3, value.data(), int(value.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(st, 3); break;
  }
  sqlite3_step(st);
  sqlite3_finalize(st);
  sqlite3_close(db);
}

// `file`: a store file this run may overwrite (removed first).
inline void storeFuzzOne(const uint8_t* data, size_t size, const std::string& file) {
  std::remove(file.c_str());
  std::remove((file + "-wal").c_str());
  std::remove((file + "-shm").c_str());
  auto store = KeyValueStore::open(file);
  StoreInput in(data, size);
  for (int ops = 0; in.more() && ops < 64; ++ops) {
    const uint8_t op = in.byte();
    const std::string key = in.text();
    const std::string value = in.text();
    int32_t i = 0;
    std::memcpy(&i, value.data(), std::min(value.size(), sizeof i));
    float f = 0;
    std::memcpy(&f, &i, sizeof f);
    switch (op % 8) {
      case 0:
        if (store->setIntegerForKey(key, i) && store->getIntegerForKey(key, i ^ 1) != i) __builtin_trap();
        break;
      case 1:
        if (store->setFloatForKey(key, f)) {
          const float back = store->getFloatForKey(key, 0);
          if (std::memcmp(&back, &f, sizeof f) != 0 && !(back == 0 && f == 0)) __builtin_trap();
        }
        break;
      case 2:
        if (store->setBoolForKey(key, i & 1) && store->getBoolForKey(key, !(i & 1)) != bool(i & 1)) __builtin_trap();
        break;
      case 3:
        if (store->setStringForKey(key, value) && store->getStringForKey(key, value + "x") != value) __builtin_trap();
        break;
      case 4: store->deleteValueForKey(key); break;
      case 5: {
        const uint8_t cls = in.byte();
        writeRawRow(file, key, in.text(), value, cls);
        break;
      }
      default: {
        // Every getter on whatever the key holds: a value or the default.
        const int gi = store->getIntegerForKey(key, 7);
        const float gf = store->getFloatForKey(key, 7.5f);
        const bool has = store->hasKey(key);
        const std::string gs = store->getStringForKey(key, "default");
        store->getBoolForKey(key, true);
        if (!has && (gi != 7 || gf != 7.5f || gs != "default")) __builtin_trap();
        break;
      }
    }
  }
}

}  // namespace eng::fuzz
