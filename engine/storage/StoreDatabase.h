#pragma once
// The SQLite file behind KeyValueStore: opening with durable settings, the
// layout check, and moving a corrupt file aside. Internal to engine/storage.
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::storage {

struct CloseDb {
  void operator()(sqlite3* db) const;
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;

struct Opened {
  DbHandle db;        // null when the file cannot be used
  std::string error;  // why, when db is null
};

// Opens (or creates) the store at `path`, creating its folder. A file that is not
// a store (corrupt, garbage, another layout) is moved to "<path>.corrupt-<n>" with
// one log line and an empty store is created in its place. A file that merely
// cannot be opened (locked, no permission, disk full) is left untouched.
Opened openStoreFile(const std::string& path);
// A store that lives only as long as the connection.
Opened openMemoryStore();

// One prepared statement, finalized with its owner.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  sqlite3_stmt* get() const { return stmt_; }

  // Resets the statement and clears its bindings when a use ends.
  class Use {
   public:
    explicit Use(const Statement& s) : stmt_(s.stmt_) {}
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return stmt_; }

   private:
    sqlite3_stmt* stmt_;
  };

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace eng::storage
