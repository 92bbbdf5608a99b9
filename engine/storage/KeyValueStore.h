#pragma once
// The persistent key-value store: integers, floats, booleans and texts under
// text keys. Every set is committed to disk before it returns (one SQLite
// transaction), so a crash or a kill keeps the last value written. A missing
// key, or a key holding another type, reads as the caller's default.
// See docs/storage.md.
#include <memory>
#include <string>

namespace eng {

class KeyValueStore {
 public:
  static constexpr const char* kFileName = "store.sqlite";

  // The store the game uses: "<directory()>/store.sqlite", opened on first use.
  static KeyValueStore& instance();
  // Where instance() keeps its file (the --data-dir option). Takes effect at the
  // next instance() call; an open instance is closed, its values are on disk.
  static void setDirectory(const std::string& dir);
  // Makes instance() a store in memory (tests, headless runs).
  static void useInMemory();
  // The folder set by setDirectory, else defaultDirectory().
  static std::string directory();
  // $XDG_DATA_HOME/velmora, else ~/.local/share/velmora; "" when there is no home.
  static std::string defaultDirectory();

  // A store on the given file (created if missing). A corrupt file is moved aside
  // and replaced; a file that cannot be used gives a store in memory. Never null.
  static std::unique_ptr<KeyValueStore> open(const std::string& path);
  static std::unique_ptr<KeyValueStore> inMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  float getFloatForKey(const std::string& key, float defaultValue = 0.f);
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

  // Each returns false (after one log line) when the value could not be committed.
  bool setIntegerForKey(const std::string& key, int value);
  bool setFloatForKey(const std::string& key, float value);
  bool setBoolForKey(const std::string& key, bool value);
  bool setStringForKey(const std::string& key, const std::string& value);

  bool deleteValueForKey(const std::string& key);
  bool hasKey(const std::string& key);

  // False for a store in memory, chosen or fallen back to.
  bool isPersistent() const;
  // The file, or "" in memory.
  const std::string& path() const;

 private:
  struct Impl;
  enum class Kind;
  KeyValueStore();
  static std::unique_ptr<Impl> openImpl(const std::string& path);
  static std::unique_ptr<Impl> memoryImpl();
  static KeyValueStore& shared();
  // Looks `key` up; when it holds a `kind`, hands the row to take(), which may still
  // refuse the value. False means the default applies (logged unless the key is absent).
  template <class Take>
  bool read(const std::string& key, Kind kind, Take&& take);
  // One statement, so one transaction: replaces the key's type and value.
  template <class Bind>
  bool write(const std::string& key, Kind kind, Bind&& bind);

  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
