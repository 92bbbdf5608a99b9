/*
 * Keeps typed values in one SQLite table, where every row holds a key, a type name and a value.
 * The typed getters and setters are thin wrappers that pass a lambda to read or write, which do
 * the binding, stepping and logging. An Impl owns the connection and its prepared statements;
 * without one, reads give the caller's default and writes return false. The shared store gets its
 * Impl lazily from instance(), and changing the directory or the mode just drops it, so the next
 * instance() call opens again.
 */
#include "engine/storage/KeyValueStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/storage/StoreDatabase.h"

namespace eng {

using storage::Statement;

// Each value is stored with its type name, and in the matching SQLite storage class.
enum class KeyValueStore::Kind { Integer, Float, Bool, String };

namespace {

// Indexed by the numeric value of Kind, as are withArticle and storageClass, so the three tables
// must keep the enum's order. These names are saved in the type column: renaming one makes
// existing rows of that type read as the default.
const char* typeName(int kind) {
  static const char* const names[] = {"integer", "float", "bool", "string"};
  return names[kind];
}

const char* withArticle(int kind) {
  static const char* const names[] = {"an integer", "a float", "a bool", "a string"};
  return names[kind];
}

// A text column in quotes, at most 40 bytes of it, control bytes, quotes and
// backslashes as \xNN.
std::string quotedText(sqlite3_stmt* row, int column) {
  // The text is fetched before its size, because sqlite3_column_text may convert the value and the
  // byte count must describe the converted form.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  const int size = sqlite3_column_bytes(row, column);
  constexpr int kShown = 40;
  std::string out = "\"";
  for (int i = 0; text && i < size && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      char buf[8];
      // Four characters and the terminator fit in the buffer; a double quote, for instance, comes
      // out as \x22.
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  // The size is that of the whole text, so 45 bytes give the first 40 followed by dots, while
  // exactly 40 give no dots.
  return out + (size > kShown ? "...\"" : "\"");
}

// What a row's value is, for a log line: its SQLite class and a short,
// printable excerpt of it.
std::string describeValue(sqlite3_stmt* row, int column) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_NULL: return "NULL";
    case SQLITE_BLOB: return "a blob of " + std::to_string(sqlite3_column_bytes(row, column)) + " bytes";
    case SQLITE_INTEGER: return "the integer " + std::to_string(sqlite3_column_int64(row, column));
    case SQLITE_FLOAT: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.9g", sqlite3_column_double(row, column));
      return std::string("the float ") + buf;
    }
    default: break;
  }
  return "the text " + quotedText(row, column);
}

// Integers and bools share SQLite's integer class, so only the stored type name tells them apart.
int storageClass(int kind) {
  static const int classes[] = {SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_INTEGER, SQLITE_TEXT};
  return classes[kind];
}

std::string g_directory;  // set by setDirectory; empty = the default
// Takes precedence over g_directory in instance(); setDirectory clears it again.
bool g_inMemory = false;

}  // namespace

// The db member must stay declared before the statements: members are initialised in declaration
// order and each statement is prepared on db.get(). Destruction runs in reverse, so the statements
// are finalised before the handle is released.
struct KeyValueStore::Impl {
  storage::DbHandle db;
  std::string path;
  Statement get{db.get(), "SELECT type, value FROM entries WHERE key = ?1"};
  Statement put{db.get(), "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)"};
  Statement erase{db.get(), "DELETE FROM entries WHERE key = ?1"};

  Impl(storage::DbHandle handle, std::string file) : db(std::move(handle)), path(std::move(file)) {}
};

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore::Impl> KeyValueStore::memoryImpl() {
  storage::Opened opened = storage::openMemoryStore();
  if (!opened.db) {
    logError("store: cannot create even a store in memory (%s)", opened.error.c_str());
    return nullptr;
  }
  // The empty path is what isPersistent() tests to recognise a store in memory.
  return std::make_unique<Impl>(std::move(opened.db), "");
}

// Falls back to memory when the file cannot be opened, so the result is null only if the memory
// store fails as well.
std::unique_ptr<KeyValueStore::Impl> KeyValueStore::openImpl(const std::string& path) {
  storage::Opened opened = storage::openStoreFile(path);
  if (opened.db) return std::make_unique<Impl>(std::move(opened.db), path);
  logError("store: cannot use %s (%s); values are kept in memory for this run only", path.c_str(),
           opened.error.c_str());
  return memoryImpl();
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore);
  store->impl_ = openImpl(path);
  return store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore);
  store->impl_ = memoryImpl();
  return store;
}

KeyValueStore& KeyValueStore::shared() {
  // One object for the whole run, so references to it stay valid across setDirectory.
  static KeyValueStore store;
  return store;
}

KeyValueStore& KeyValueStore::instance() {
  KeyValueStore& store = shared();
  // An Impl that is already there is kept, so the directory and mode are looked at only on first
  // use or after a reset.
  if (store.impl_) return store;
  std::string dir = directory();
  if (g_inMemory) {
    store.impl_ = memoryImpl();
  } else if (dir.empty()) {
    logError("store: no home folder to keep the store in; values are kept in memory for this run only");
    store.impl_ = memoryImpl();
  } else {
    store.impl_ = openImpl(dir + "/" + kFileName);
  }
  return store;
}

void KeyValueStore::setDirectory(const std::string& dir) {
  g_directory = dir;
  g_inMemory = false;
  // Closes the current store but leaves the shared object alive. A reference obtained earlier
  // stays valid, yet it reads defaults and refuses writes until instance() is called again.
  shared().impl_.reset();
}

void KeyValueStore::useInMemory() {
  g_inMemory = true;
  shared().impl_.reset();
}

std::string KeyValueStore::directory() { return g_directory.empty() ? defaultDirectory() : g_directory; }

std::string KeyValueStore::defaultDirectory() {
  // The XDG rules: a relative XDG_DATA_HOME is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/velmora";
  const char* home = std::getenv("HOME");
  // An unset or empty HOME falls back to the home folder in the user's passwd entry.
  if (!home || !home[0]) {
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || !home[0]) return "";
  return std::string(home) + "/.local/share/velmora";
}

bool KeyValueStore::isPersistent() const { return impl_ && !impl_->path.empty(); }

const std::string& KeyValueStore::path() const {
  // Gives the returned reference something lasting to point to when there is no Impl.
  static const std::string none;
  return impl_ ? impl_->path : none;
}

// Accepts a row only if the type name matches, then the storage class, then take() agrees; the
// order matters, as take() converts the column without checking it. For example, asking for an
// integer where 1.5 was set as a float stops at the name, "float" against "integer", logs the
// mismatch and returns false.
template <class Take>
bool KeyValueStore::read(const std::string& key, Kind kind, Take&& take) {
  if (!impl_) return false;
  // Resets the statement and clears its bindings on every return path, so the next lookup can
  // reuse it. The row's columns are readable only while this object lives, which covers the log
  // call below.
  Statement::Use use(impl_->get);
  sqlite3_bind_text(*use, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(*use);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) {
    logError("store: cannot read key \"%s\" (%s); using the default", key.c_str(), sqlite3_errmsg(impl_->db.get()));
    return false;
  }
  const int k = static_cast<int>(kind);
  const char* type = reinterpret_cast<const char*>(sqlite3_column_text(*use, 0));
  const std::string stored = type ? type : "";
  if (stored != typeName(k) || sqlite3_column_type(*use, 1) != storageClass(k) || !take(*use)) {
    logError("store: key \"%s\" should hold %s but holds %s (stored as type %s); using the default",
             key.c_str(), withArticle(k), describeValue(*use, 1).c_str(), quotedText(*use, 0).c_str());
    return false;
  }
  return true;
}

// Parameters 1 and 2 are the key and the type name; the bind callback has to fill parameter 3, the
// value. The type is replaced together with the value, so a key may change type from one set to
// the next.
template <class Bind>
bool KeyValueStore::write(const std::string& key, Kind kind, Bind&& bind) {
  if (!impl_) return false;
  Statement::Use use(impl_->put);
  sqlite3_bind_text(*use, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  // The type names are string literals that outlive the statement, so SQLite need not copy them,
  // unlike the key.
  sqlite3_bind_text(*use, 2, typeName(static_cast<int>(kind)), -1, SQLITE_STATIC);
  bind(*use);
  // Outside an explicit transaction the statement is its own transaction.
  int rc = sqlite3_step(*use);
  if (rc != SQLITE_DONE) {
    logError("store: cannot write key \"%s\" (%s)", key.c_str(), sqlite3_errmsg(impl_->db.get()));
    return false;
  }
  return true;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
  int value = defaultValue;
  read(key, Kind::Integer, [&](sqlite3_stmt* row) {
    sqlite3_int64 v = sqlite3_column_int64(row, 1);
    // The column is 64 bits wide. A stored 3000000000 exceeds INT_MAX (2147483647), so it is
    // refused before value is touched and the default is returned.
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
    return true;
  });
  return value;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
  float value = defaultValue;
  read(key, Kind::Float, [&](sqlite3_stmt* row) {
    // The setter widened the float to a double, which is exact, so narrowing it here gives 0.1f
    // back as 0.1f.
    value = static_cast<float>(sqlite3_column_double(row, 1));
    return true;
  });
  return value;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
  bool value = defaultValue;
  read(key, Kind::Bool, [&](sqlite3_stmt* row) {
    value = sqlite3_column_int64(row, 1) != 0;
    return true;
  });
  return value;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
  std::string value = defaultValue;
  read(key, Kind::String, [&](sqlite3_stmt* row) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    // The explicit length keeps any zero bytes inside the text, which a plain C-string copy would
    // cut at.
    value.assign(text ? text : "", sqlite3_column_bytes(row, 1));
    return true;
  });
  return value;
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
  return write(key, Kind::Integer, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

bool KeyValueStore::setFloatForKey(const std::string& key, float value) {
  // A NULL would also fail read's storage-class check, so the key keeps its earlier value instead.
  if (std::isnan(value)) {  // SQLite would store it as NULL
    logError("store: refusing to write NaN under key \"%s\"", key.c_str());
    return false;
  }
  return write(key, Kind::Float, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
  return write(key, Kind::Bool, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value ? 1 : 0); });
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
  return write(key, Kind::String, [&](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

// Deleting a key that does not exist also ends in SQLITE_DONE, so it counts as success.
bool KeyValueStore::deleteValueForKey(const std::string& key) {
  if (!impl_) return false;
  Statement::Use use(impl_->erase);
  sqlite3_bind_text(*use, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(*use) != SQLITE_DONE) {
    logError("store: cannot delete key \"%s\" (%s)", key.c_str(), sqlite3_errmsg(impl_->db.get()));
    return false;
  }
  return true;
}

// Looks only for a row and ignores its type, so this can be true for a key whose typed getter
// still returns the default. A failed lookup gives false without a log line.
bool KeyValueStore::hasKey(const std::string& key) {
  if (!impl_) return false;
  Statement::Use use(impl_->get);
  sqlite3_bind_text(*use, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return sqlite3_step(*use) == SQLITE_ROW;
}

}  // namespace eng
