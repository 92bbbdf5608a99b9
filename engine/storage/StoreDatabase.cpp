#include "engine/storage/StoreDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace eng::storage {

namespace fs = std::filesystem;

void CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

enum class Health { Ok, Corrupt, Unavailable };

struct Check {
  Health health = Health::Ok;
  std::string error;
};

Check failure(sqlite3* db, int rc) {
  int primary = rc & 0xFF;
  bool corrupt = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
  return {corrupt ? Health::Corrupt : Health::Unavailable, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Checks the file before changing anything in it (a file that is not ours must be
// moved aside as it was), then makes it durable: WAL with synchronous=FULL, so a
// write is on disk, and survives a crash or a power cut, when its statement returns.
Check setUp(sqlite3* db) {
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  std::string verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : "";
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return failure(db, rc);
  if (verdict != "ok") return {Health::Corrupt, "integrity check: " + verdict};

  // Tables but none of ours: another program's database, not to be written into.
  std::string others;
  bool ours = false;
  rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                          -1, &check, nullptr);
  while (rc == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    const std::string table = printable(name ? name : "");
    if (table == "entries") ours = true;
    else if (others.size() < 200) others += (others.empty() ? "" : ", ") + table;
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_OK) return failure(db, rc);
  if (!ours && !others.empty()) return {Health::Corrupt, "another program's database, with tables " + others};

  rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return failure(db, rc);
  // A database written by something else may have a table of that name with other columns.
  sqlite3_stmt* probe = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM entries LIMIT 0", -1, &probe, nullptr);
  sqlite3_finalize(probe);
  if (rc != SQLITE_OK) {
    Check c = failure(db, rc);
    if ((rc & 0xFF) == SQLITE_ERROR) c.health = Health::Corrupt;
    return c;
  }

  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
    rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc);
  }
  return {};
}

Opened tryOpen(const std::string& path, Check& check) {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  DbHandle db(raw);
  // Until the file has passed its checks, closing must not fold a leftover
  // write-ahead log into it: a corrupt file moves aside exactly as it was found.
  if (raw) sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  check = rc == SQLITE_OK ? setUp(raw) : failure(raw, rc);
  if (check.health != Health::Ok) return {nullptr, check.error};
  sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return {std::move(db), ""};
}

// Renames the file (and its write-ahead log, which belongs to it) to the first free
// "<path>.corrupt-<n>"; returns the new name, or "" when that fails.
std::string moveAside(const std::string& path) {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
    fs::rename(path, aside, ec);
    if (ec) return "";
    if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
    fs::remove(path + "-shm", ec);
    return aside;
  }
  return "";
}

}  // namespace

Opened openStoreFile(const std::string& name) {
  std::error_code ec;
  // Absolute, so that no name is ever read as ":memory:" or a "file:" URI.
  const std::string path = fs::absolute(name, ec).string();
  if (ec) return {nullptr, "bad path: " + ec.message()};
  fs::path folder = fs::path(path).parent_path();
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    fs::create_directories(folder, ec);
    if (ec) return {nullptr, "cannot create folder " + folder.string() + ": " + ec.message()};
  }

  Check check;
  Opened opened = tryOpen(path, check);
  if (check.health != Health::Corrupt) return opened;

  std::string aside = moveAside(path);
  if (aside.empty()) return {nullptr, "corrupt (" + check.error + ") and cannot be moved aside"};
  logError("store: %s is not a usable store (%s); moved it to %s and started an empty store", path.c_str(),
           check.error.c_str(), aside.c_str());
  return tryOpen(path, check);
}

Opened openMemoryStore() {
  Check check;
  return tryOpen(":memory:", check);
}

Statement::Statement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
    logError("store: cannot prepare \"%s\": %s", sql, sqlite3_errmsg(db));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Use::~Use() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

}  // namespace eng::storage
