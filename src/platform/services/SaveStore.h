// Typed key-value save store on SQLite: one row per key, every write its own transaction, or
// several writes one transaction when they are made inside a step (BeginStep / EndStep).
//
// The database runs in WAL mode with synchronous=FULL: a commit is one append to the log plus one
// fsync, a process killed at any moment leaves each key with either its old or its new value, and
// a committed write also survives a power cut. A log left next to the file that is torn or belongs
// to another store is set aside (with a copy of the file) before anything opens the store, so it
// is never replayed over good data. A row that does not decode is reset alone (the key
// goes missing, so its default comes back) after a copy of the file as found is kept aside; a
// file that is not a database or fails the integrity check is renamed aside (never deleted) and a
// fresh store is started in its place; if no file can be used at all the store lives in memory
// for this run. In every case the store logs what happened and never throws.
#pragma once
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace nw {

// A map that keeps its entries in the order they were first inserted. The game's templates have
// an order that the stored form keeps; lookups are linear, which is right for maps of at most a
// hundred entries.
template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& e : entries) insert(e);
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator find(const K& key) { return std::find_if(begin(), end(), KeyIs{key}); }
  const_iterator find(const K& key) const { return std::find_if(begin(), end(), KeyIs{key}); }
  bool contains(const K& key) const { return find(key) != end(); }

  // Adds the entry at the end unless the key is present; like std::map, never overwrites.
  std::pair<iterator, bool> insert(value_type entry) {
    if (auto it = find(entry.first); it != end()) return {it, false};
    entries_.push_back(std::move(entry));
    return {std::prev(entries_.end()), true};
  }
  // The value under key, added at the end with V{} when missing.
  V& operator[](const K& key) { return insert({key, V{}}).first->second; }
  const V& at(const K& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("OrderedMap::at: no such key");
    return it->second;
  }

  // Equal when the same entries stand in the same order.
  bool operator==(const OrderedMap&) const = default;

 private:
  struct KeyIs {
    const K& key;
    bool operator()(const value_type& e) const { return e.first == key; }
  };
  std::vector<value_type> entries_;
};

// An instant. The store keeps it exactly (nanoseconds since 1970 UTC, so years 1678 to 2261). The
// game calls these "local date-times": local versus UTC only matters when a moment is shown.
using DateTime = std::chrono::system_clock::time_point;

using StringList = std::vector<std::string>;
using MapStringBool = OrderedMap<std::string, bool>;
using MapIntString = OrderedMap<int, std::string>;
using MapIntBool = OrderedMap<int, bool>;
using MapStringString = OrderedMap<std::string, std::string>;
using MapStringDateTime = OrderedMap<std::string, DateTime>;

// The alternatives' order is the order of the type names kept in the file (SaveStore.cpp).
using SaveValue = std::variant<int, float, bool, std::string, DateTime, StringList, MapStringBool,
                               MapIntString, MapIntBool, MapStringString, MapStringDateTime>;

// Name of the value's type as it is stored ("int", "map<text,bool>", ...).
const char* SaveTypeName(const SaveValue& value);

class SaveStore {
 public:
  // File name of the store inside the save folder.
  static constexpr const char* kFileName = "save.sqlite3";

  // Opens or creates the database at `file`, creating its folder when missing. An empty path
  // gives a store in memory that keeps nothing after the run.
  explicit SaveStore(const std::filesystem::path& file);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // False when no file could be used and the store lives in memory for this run.
  bool persistent() const { return persistent_; }

  bool HasKey(const std::string& key);
  // Writes the whole value under key in one transaction, or, inside a step, with the step. False
  // (and a log line) when it could not be written (a full disk, a folder made read-only): the
  // value is then held for this run, so play goes on with it, and written with the next commit
  // or RetryPending. A NaN float is refused outright and the key keeps its previous value.
  bool Save(const std::string& key, const SaveValue& value);

  // Whether writes are held after a failed commit, waiting to be written.
  bool failing() const { return !pending_.empty(); }
  // Tries again to write what is held; true when nothing is held any more.
  bool RetryPending();

  // Writes made between BeginStep and its EndStep are committed together, in one transaction,
  // when the outermost step ends (steps nest). Loads inside a step see the step's own writes.
  // EndStep is false when the commit failed; the step's writes are then held, all together, and
  // written again with the next commit.
  void BeginStep();
  bool EndStep();

  // Brings the main file up to date with the log, so that it holds every value on its own. The
  // game calls it at quiet moments; the store does it when it closes. Commits made since the
  // last one tell whether there is anything to do.
  bool Checkpoint();
  int commitsSinceCheckpoint() const { return commitsSinceCheckpoint_; }
  // nullopt when the key is missing or cannot be read.
  std::optional<SaveValue> Load(const std::string& key);

  // Typed forms. A load of a key holding another type logs and returns nullopt.
  bool SaveInt(const std::string& key, int v) { return Save(key, v); }
  bool SaveFloat(const std::string& key, float v) { return Save(key, v); }
  bool SaveBool(const std::string& key, bool v) { return Save(key, v); }
  bool SaveString(const std::string& key, const std::string& v) { return Save(key, v); }
  bool SaveDateTime(const std::string& key, DateTime v) { return Save(key, v); }
  bool SaveStringList(const std::string& key, const StringList& v) { return Save(key, v); }
  bool SaveMapStringBool(const std::string& key, const MapStringBool& v) { return Save(key, v); }
  bool SaveMapIntString(const std::string& key, const MapIntString& v) { return Save(key, v); }
  bool SaveMapIntBool(const std::string& key, const MapIntBool& v) { return Save(key, v); }
  bool SaveMapStringString(const std::string& key, const MapStringString& v) {
    return Save(key, v);
  }
  bool SaveMapStringDateTime(const std::string& key, const MapStringDateTime& v) {
    return Save(key, v);
  }

  std::optional<int> LoadInt(const std::string& key) { return LoadAs<int>(key); }
  std::optional<float> LoadFloat(const std::string& key) { return LoadAs<float>(key); }
  std::optional<bool> LoadBool(const std::string& key) { return LoadAs<bool>(key); }
  std::optional<std::string> LoadString(const std::string& key) { return LoadAs<std::string>(key); }
  std::optional<DateTime> LoadDateTime(const std::string& key) { return LoadAs<DateTime>(key); }
  std::optional<StringList> LoadStringList(const std::string& key) {
    return LoadAs<StringList>(key);
  }
  std::optional<MapStringBool> LoadMapStringBool(const std::string& key) {
    return LoadAs<MapStringBool>(key);
  }
  std::optional<MapIntString> LoadMapIntString(const std::string& key) {
    return LoadAs<MapIntString>(key);
  }
  std::optional<MapIntBool> LoadMapIntBool(const std::string& key) {
    return LoadAs<MapIntBool>(key);
  }
  std::optional<MapStringString> LoadMapStringString(const std::string& key) {
    return LoadAs<MapStringString>(key);
  }
  std::optional<MapStringDateTime> LoadMapStringDateTime(const std::string& key) {
    return LoadAs<MapStringDateTime>(key);
  }

  template <class T>
  std::optional<T> LoadAs(const std::string& key) {
    auto value = Load(key);
    if (!value) return std::nullopt;
    if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
    LogWrongType(key, *value, SaveValue(T{}));
    return std::nullopt;
  }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Db = std::unique_ptr<sqlite3, DbCloser>;
  using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;
  enum class OpenResult { Ok, Corrupt, Unavailable };

  OpenResult TryOpen(const std::string& target, std::string& why);
  void OpenInMemory();
  // Writes what the current step holds, in one transaction.
  bool Commit();
  bool Exec(const char* sql);
  bool Write(const std::string& key, const SaveValue& value);
  void LogWrongType(const std::string& key, const SaveValue& held, const SaveValue& wanted) const;

  bool persistent_ = false;
  int stepDepth_ = 0;
  int commitsSinceCheckpoint_ = 0;
  // The writes of the open step, newest value per key, in the order first written.
  OrderedMap<std::string, SaveValue> staged_;
  // Writes of failed commits, newest value per key; written first at every commit.
  OrderedMap<std::string, SaveValue> pending_;
  // Declared before the statements so they are finalized first.
  Db db_;
  Stmt select_, exists_, upsert_, bump_;
};

}  // namespace nw
