#include "platform/services/SaveStore.h"

#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/services/Log.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// Stored type names, in the order of SaveValue's alternatives. They are part of the file format.
constexpr std::array<const char*, 11> kTypeNames = {"int",
                                                    "float",
                                                    "bool",
                                                    "text",
                                                    "datetime",
                                                    "list<text>",
                                                    "map<text,bool>",
                                                    "map<int,text>",
                                                    "map<int,bool>",
                                                    "map<text,text>",
                                                    "map<text,datetime>"};
static_assert(kTypeNames.size() == std::variant_size_v<SaveValue>);

// The value column has no declared type, so SQLite keeps each value as it was bound.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS save_values("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) WITHOUT ROWID";

// Date-times are kept as nanoseconds since 1970 UTC.
std::int64_t Ticks(DateTime t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}
DateTime FromTicks(std::int64_t ns) {
  return DateTime(std::chrono::duration_cast<DateTime::duration>(std::chrono::nanoseconds(ns)));
}

// ---- Blob form of lists and maps: little-endian counts, lengths and numbers ----

class Writer {
 public:
  void U32(std::uint32_t v) { Bytes(v, 4); }
  void I64(std::int64_t v) { Bytes(static_cast<std::uint64_t>(v), 8); }
  const std::string& bytes() const { return out_; }

  void Put(int v) { U32(static_cast<std::uint32_t>(v)); }
  void Put(bool v) { out_.push_back(v ? 1 : 0); }
  void Put(const std::string& s) {
    U32(static_cast<std::uint32_t>(s.size()));
    out_ += s;
  }
  void Put(DateTime t) { I64(Ticks(t)); }
  void Put(const StringList& list) {
    U32(static_cast<std::uint32_t>(list.size()));
    for (const auto& s : list) Put(s);
  }
  template <class K, class V>
  void Put(const OrderedMap<K, V>& map) {
    U32(static_cast<std::uint32_t>(map.size()));
    for (const auto& [k, v] : map) {
      Put(k);
      Put(v);
    }
  }

 private:
  void Bytes(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  std::string out_;
};

// Every read checks the bounds; a blob decodes only if it is consumed exactly.
class Reader {
 public:
  Reader(const unsigned char* data, std::size_t size) : p_(data), end_(data + size) {}
  bool AtEnd() const { return p_ == end_; }

  bool U32(std::uint32_t& v) {
    std::uint64_t u = 0;
    if (!Bytes(u, 4)) return false;
    v = static_cast<std::uint32_t>(u);
    return true;
  }
  bool Get(int& v) {
    std::uint32_t u = 0;
    if (!U32(u)) return false;
    v = static_cast<int>(u);
    return true;
  }
  bool Get(bool& v) {
    if (p_ == end_ || *p_ > 1) return false;
    v = *p_++ == 1;
    return true;
  }
  bool Get(std::string& s) {
    std::uint32_t n = 0;
    if (!U32(n) || n > static_cast<std::size_t>(end_ - p_)) return false;
    s.assign(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return true;
  }
  bool Get(DateTime& t) {
    std::uint64_t u = 0;
    if (!Bytes(u, 8)) return false;
    t = FromTicks(static_cast<std::int64_t>(u));
    return true;
  }
  bool Get(StringList& list) {
    std::uint32_t n = 0;
    if (!U32(n)) return false;
    for (std::uint32_t i = 0; i < n; ++i)
      if (!Get(list.emplace_back())) return false;
    return true;
  }
  // A repeated key is damage: the writer never produces one.
  template <class K, class V>
  bool Get(OrderedMap<K, V>& map) {
    std::uint32_t n = 0;
    if (!U32(n)) return false;
    for (std::uint32_t i = 0; i < n; ++i) {
      std::pair<K, V> entry;
      if (!Get(entry.first) || !Get(entry.second) || !map.insert(std::move(entry)).second)
        return false;
    }
    return true;
  }

 private:
  bool Bytes(std::uint64_t& v, int n) {
    if (end_ - p_ < n) return false;
    v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(*p_++) << (8 * i);
    return true;
  }
  const unsigned char* p_;
  const unsigned char* end_;
};

// ---- One value in the value column ----

int Bind(sqlite3_stmt* s, int i, int v) {
  return sqlite3_bind_int64(s, i, v);
}
int Bind(sqlite3_stmt* s, int i, float v) {
  return sqlite3_bind_double(s, i, v);
}
int Bind(sqlite3_stmt* s, int i, bool v) {
  return sqlite3_bind_int(s, i, v ? 1 : 0);
}
int Bind(sqlite3_stmt* s, int i, const std::string& v) {
  return sqlite3_bind_text64(s, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
int Bind(sqlite3_stmt* s, int i, DateTime v) {
  return sqlite3_bind_int64(s, i, Ticks(v));
}
template <class Container>
int Bind(sqlite3_stmt* s, int i, const Container& v) {
  Writer w;
  w.Put(v);
  return sqlite3_bind_blob64(s, i, w.bytes().data(), w.bytes().size(), SQLITE_TRANSIENT);
}

bool Read(sqlite3_stmt* s, int col, int& out) {
  if (sqlite3_column_type(s, col) != SQLITE_INTEGER) return false;
  const sqlite3_int64 v = sqlite3_column_int64(s, col);
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}
bool Read(sqlite3_stmt* s, int col, float& out) {
  if (sqlite3_column_type(s, col) != SQLITE_FLOAT) return false;
  const double v = sqlite3_column_double(s, col);
  // Finite values beyond float's range cannot come from a float.
  if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(v);
  return true;
}
bool Read(sqlite3_stmt* s, int col, bool& out) {
  if (sqlite3_column_type(s, col) != SQLITE_INTEGER) return false;
  const sqlite3_int64 v = sqlite3_column_int64(s, col);
  if (v != 0 && v != 1) return false;
  out = v == 1;
  return true;
}
bool Read(sqlite3_stmt* s, int col, std::string& out) {
  if (sqlite3_column_type(s, col) != SQLITE_TEXT) return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  out.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
  return true;
}
bool Read(sqlite3_stmt* s, int col, DateTime& out) {
  if (sqlite3_column_type(s, col) != SQLITE_INTEGER) return false;
  out = FromTicks(sqlite3_column_int64(s, col));
  return true;
}
template <class Container>
bool Read(sqlite3_stmt* s, int col, Container& out) {
  if (sqlite3_column_type(s, col) != SQLITE_BLOB) return false;
  const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(s, col));
  Reader r(data, static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
  return r.Get(out) && r.AtEnd();
}

template <std::size_t I>
std::optional<SaveValue> ReadAlternative(sqlite3_stmt* s, int col) {
  std::variant_alternative_t<I, SaveValue> v{};
  if (!Read(s, col, v)) return std::nullopt;
  return SaveValue(std::in_place_index<I>, std::move(v));
}

template <std::size_t... I>
std::optional<SaveValue> ReadValue(std::size_t index, sqlite3_stmt* s, int col,
                                   std::index_sequence<I...>) {
  std::optional<SaveValue> result;
  ((index == I ? (void)(result = ReadAlternative<I>(s, col)) : void()), ...);
  return result;
}

// Decodes the (type, value) columns of a row; nullopt when they do not form a value.
std::optional<SaveValue> Decode(sqlite3_stmt* s, int typeCol, int valueCol) {
  if (sqlite3_column_type(s, typeCol) != SQLITE_TEXT) return std::nullopt;
  const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, typeCol));
  for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    if (type == kTypeNames[i])
      return ReadValue(i, s, valueCol, std::make_index_sequence<kTypeNames.size()>{});
  return std::nullopt;
}

// Resets a statement when the call that used it returns, which also releases its read lock.
class StmtUse {
 public:
  explicit StmtUse(sqlite3_stmt* s) : s_(s) {}
  ~StmtUse() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }
  StmtUse(const StmtUse&) = delete;
  StmtUse& operator=(const StmtUse&) = delete;

 private:
  sqlite3_stmt* s_;
};

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// SQLite's companion files, which belong to the database file and move with it.
constexpr std::array<const char*, 3> kSidecars = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
  return fs::path(p.string() + suffix);
}

// "<name>.broken-<local time>[-n]" next to the store, a name not taken yet.
fs::path AsideName(const fs::path& file) {
  const std::string base = file.string() + ".broken-" + LocalStamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  return target;
}

// Copies the store as it is on disk, with its log, to an aside name; nullopt when it could not.
std::optional<fs::path> CopyAside(const fs::path& file) {
  const fs::path target = AsideName(file);
  std::error_code ec;
  fs::copy_file(file, target, ec);
  const fs::path wal = WithSuffix(file, "-wal");
  if (!ec && fs::exists(wal, ec) && fs::file_size(wal, ec) > 0)
    fs::copy_file(wal, WithSuffix(target, "-wal"), ec);
  if (ec) return std::nullopt;
  return target;
}

// Drops the rows that do not decode, in one transaction, after keeping a copy of the file as it
// was found. False with `why` when they could not be dropped.
bool DropBadRows(sqlite3* db, const std::string& target, const std::vector<std::string>& keys,
                 std::string& why) {
  std::string names;
  for (const auto& key : keys) names += (names.empty() ? "\"" : ", \"") + key + "\"";
  std::string kept = " (no copy of the old file could be kept)";
  if (target != ":memory:")
    if (auto copy = CopyAside(target)) kept = "; kept the old file as " + copy->string();
  sqlite3_stmt* raw = nullptr;
  bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "DELETE FROM save_values WHERE CAST(key AS TEXT) = ?1", -1, &raw,
                               nullptr) == SQLITE_OK;
  for (const auto& key : keys) {
    if (!ok) break;
    sqlite3_bind_text64(raw, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    ok = sqlite3_step(raw) == SQLITE_DONE;
    sqlite3_reset(raw);
  }
  sqlite3_finalize(raw);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    why = "cannot reset the values that do not decode in " + target + ": " + sqlite3_errmsg(db);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  LogWarning("SaveStore: " + target + " held values that do not decode (" + names +
             "); reset them to their defaults and kept every other value" + kept);
  return true;
}

// ---- The log left next to the main file: its own, or a foreign or torn one ----

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

// Whether the log starts with a sound header: SQLite ignores a log whose header is torn, so its
// frames would never be read, and overwrites it at the next write.
bool LogHeaderIsSound(const fs::path& wal) {
  unsigned char h[32];
  std::ifstream in(wal, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
  const std::uint32_t magic = BigEndian32(h);
  if ((magic & 0xfffffffe) != 0x377f0682 || BigEndian32(h + 4) != 3007000) return false;
  // The checksum runs over the first 24 bytes as pairs of 32-bit words, big-endian when the
  // magic number's low bit is set and little-endian otherwise.
  const bool big = magic & 1;
  std::uint32_t s0 = 0, s1 = 0;
  for (int i = 0; i < 24; i += 8) {
    auto word = [&](int at) {
      const unsigned char* p = h + at;
      return big ? BigEndian32(p)
                 : (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) |
                       (std::uint32_t{p[1]} << 8) | p[0];
    };
    s0 += word(i) + s1;
    s1 += word(i + 4) + s0;
  }
  return s0 == BigEndian32(h + 24) && s1 == BigEndian32(h + 28);
}

// The store's identity as a copy of `main` (and of `wal`, when given) reads it: the random id
// every store gets when it is made ("" for a store made before stores had one). The copies are
// made in the save folder and removed again.
struct CopyIdentity {
  bool made = false;   // false: no copy could be made (a full disk), so nothing can be told
  bool sound = false;  // the copy is a sound database
  std::string id;
};
CopyIdentity IdentityOfCopy(const fs::path& main, const fs::path* wal) {
  const fs::path copy = WithSuffix(main, ".check");
  std::error_code ec;
  auto removeCopies = [&] {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      fs::remove(WithSuffix(copy, suffix), ec);
  };
  removeCopies();
  fs::copy_file(main, copy, ec);
  if (!ec && wal) fs::copy_file(*wal, WithSuffix(copy, "-wal"), ec);
  CopyIdentity result;
  result.made = !ec;
  sqlite3* db = nullptr;
  if (result.made &&
      sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    // Closing must not fold the log into the copy: the copy is only looked at.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    auto text = [&](const char* sql) -> std::optional<std::string> {
      sqlite3_stmt* s = nullptr;
      std::optional<std::string> out;
      if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK &&
          sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      sqlite3_finalize(s);
      return out;
    };
    if (text("PRAGMA integrity_check") == "ok") {
      const bool hasIdentity =
          text("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'save_identity'")
              .has_value();
      result.sound = true;
      if (hasIdentity) result.id = text("SELECT id FROM save_identity").value_or("");
    }
  }
  sqlite3_close(db);
  removeCopies();
  return result;
}

// A log that is torn, or that belongs to another store (its frames would replace this store's
// pages with another's), is set aside before anything opens the store: the log and its index go
// to an aside name, with a copy of the main file, so that nothing is replayed over good data and
// nothing is lost. A sound log of this store (all progress after a crash may be in it) stays.
void SetAsideAForeignLog(const fs::path& file) {
  const fs::path wal = WithSuffix(file, "-wal");
  std::error_code ec;
  if (!fs::exists(file, ec) || !fs::exists(wal, ec) || fs::file_size(wal, ec) == 0) return;
  std::string reason;
  if (!LogHeaderIsSound(wal)) {
    reason = "a torn log";
  } else {
    const CopyIdentity own = IdentityOfCopy(file, nullptr);
    const CopyIdentity withLog = IdentityOfCopy(file, &wal);
    if (!own.made || !withLog.made) return;  // no room to look: SQLite's own checks stand
    if (!withLog.sound)
      reason = "a log that does not fit it";
    else if (own.sound && !own.id.empty() && withLog.id != own.id)
      reason = "the log of another store";
    else
      return;
  }
  const fs::path aside = AsideName(file);
  fs::copy_file(file, aside, ec);
  if (!ec) fs::rename(wal, WithSuffix(aside, "-wal"), ec);
  const fs::path shm = WithSuffix(file, "-shm");
  if (!ec && fs::exists(shm)) fs::rename(shm, WithSuffix(aside, "-shm"), ec);
  if (ec) {
    // Opening would replay it: the store is then safer moved aside whole.
    LogError("SaveStore: " + file.string() + " has " + reason +
             " that cannot be set aside: " + ec.message());
    return;
  }
  LogWarning("SaveStore: " + file.string() + " had " + reason + "; set it aside as " +
             aside.string() + "-wal, with a copy of the main file, and kept the main file");
}

// Renames a broken store (and its companion files) to an aside name next to it. Returns the new
// name, or nullopt when it could not be moved.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
  const fs::path target = AsideName(file);
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    why = "cannot rename " + file.string() + ": " + ec.message();
    return std::nullopt;
  }
  for (const char* sidecar : kSidecars) {
    const fs::path from = WithSuffix(file, sidecar);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, WithSuffix(target, sidecar), ec);
    // A log left behind would be replayed into the fresh store.
    if (ec) {
      why = "cannot rename " + from.string() + ": " + ec.message();
      return std::nullopt;
    }
  }
  return target;
}

}  // namespace

const char* SaveTypeName(const SaveValue& value) {
  return kTypeNames[value.index()];
}

void SaveStore::DbCloser::operator()(sqlite3* db) const {
  sqlite3_close(db);
}
void SaveStore::StmtFinalizer::operator()(sqlite3_stmt* stmt) const {
  sqlite3_finalize(stmt);
}

SaveStore::SaveStore(const fs::path& file) {
  if (file.empty()) {
    OpenInMemory();
    return;
  }
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  std::string why;
  OpenResult result = OpenResult::Unavailable;
  if (ec) {
    why = "cannot create save folder " + file.parent_path().string() + ": " + ec.message();
  } else {
    SetAsideAForeignLog(file);
    result = TryOpen(file.string(), why);
  }
  if (result == OpenResult::Corrupt) {
    if (auto aside = MoveAside(file, why)) {
      LogWarning("SaveStore: " + why + "; kept the old store as " + aside->string() +
                 " and started a fresh one");
      result = TryOpen(file.string(), why);
    } else {
      result = OpenResult::Unavailable;
    }
  }
  if (result == OpenResult::Ok) {
    persistent_ = true;
    return;
  }
  LogError("SaveStore: " + why + "; progress is kept in memory only for this run");
  OpenInMemory();
}

SaveStore::~SaveStore() {
  // A step left open is written all the same, and the main file brought up to date, so that it
  // holds every value on its own (a copy of it alone is a whole save).
  stepDepth_ = 0;
  Commit();
  Checkpoint();
}

bool SaveStore::Checkpoint() {
  commitsSinceCheckpoint_ = 0;
  if (!db_ || !persistent_) return true;
  int logFrames = 0, done = 0;
  const int rc =
      sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &done);
  if (rc == SQLITE_OK) return true;
  LogWarning(std::string("SaveStore: cannot bring the main file up to date: ") +
             sqlite3_errmsg(db_.get()));
  return false;
}

SaveStore::OpenResult SaveStore::TryOpen(const std::string& target, std::string& why) {
  select_.reset();
  exists_.reset();
  upsert_.reset();
  bump_.reset();
  db_.reset();

  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(target.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Db db(raw);
  if (rc != SQLITE_OK) {
    why = "cannot open " + target + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    return OpenResult::Unavailable;
  }
  auto fail = [&](int code, const char* what) {
    why = std::string(what) + " " + target + ": " + sqlite3_errmsg(db.get());
    return IsDamage(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
  };
  auto prepare = [&](const char* sql, Stmt& out) {
    sqlite3_stmt* s = nullptr;
    const int code = sqlite3_prepare_v2(db.get(), sql, -1, &s, nullptr);
    out.reset(s);
    return code;
  };
  auto exec = [&](const char* sql) {
    return sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
  };
  if (sqlite3_db_readonly(db.get(), "main") == 1) {
    why = target + " is read-only";
    return OpenResult::Unavailable;
  }
  // A second copy of the game writing at the same moment waits a little instead of failing.
  sqlite3_busy_timeout(db.get(), 2000);

  // Checks come before anything that writes, so a broken file is kept exactly as it was found.
  Stmt check;
  const bool checked = (rc = prepare("PRAGMA integrity_check", check)) == SQLITE_OK &&
                       (rc = sqlite3_step(check.get())) == SQLITE_ROW;
  const std::string verdict =
      checked ? reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))
              : sqlite3_errmsg(db.get());
  if (verdict != "ok") {
    why = target + " fails its integrity check (" + verdict + ")";
    return checked || IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
  }
  check.reset();

  // Creating the table does nothing when it exists; then every row must decode. A table of
  // another shape is as unusable as a damaged one.
  if ((rc = exec(kSchema)) != SQLITE_OK) return fail(rc, "cannot create the table in");
  Stmt all;
  if ((rc = prepare("SELECT key, type, value FROM save_values", all)) != SQLITE_OK) {
    why = target + " holds a table of another shape: " + sqlite3_errmsg(db.get());
    return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Corrupt
                                                       : OpenResult::Unavailable;
  }
  // A row that does not decode costs that key alone: it goes back to its default (the game
  // writes the default when it next reads a missing key), and every good row is kept.
  std::vector<std::string> badKeys;
  while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
    if (Decode(all.get(), 1, 2)) continue;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0));
    badKeys.emplace_back(key ? key : "");
  }
  if (rc != SQLITE_DONE) return fail(rc, "cannot read");
  all.reset();
  if (!badKeys.empty() && !DropBadRows(db.get(), target, badKeys, why)) return OpenResult::Corrupt;

  if ((rc = exec("PRAGMA journal_mode=WAL")) != SQLITE_OK ||
      (rc = exec("PRAGMA synchronous=FULL")) != SQLITE_OK)
    return fail(rc, "cannot configure");
  // Every store has a random identity, and every commit counts up its generation: so each log
  // holds the identity's page, and a log of another store shows as such (SetAsideAForeignLog).
  if ((rc = exec("CREATE TABLE IF NOT EXISTS save_identity("
                 "id TEXT NOT NULL, generation INTEGER NOT NULL)")) != SQLITE_OK ||
      (rc = exec("INSERT INTO save_identity SELECT lower(hex(randomblob(16))), 0 "
                 "WHERE NOT EXISTS (SELECT 1 FROM save_identity)")) != SQLITE_OK)
    return fail(rc, "cannot give an identity to");
  Stmt select, exists, upsert, bump;
  if ((rc = prepare("SELECT type, value FROM save_values WHERE key = ?1", select)) != SQLITE_OK ||
      (rc = prepare("SELECT 1 FROM save_values WHERE key = ?1", exists)) != SQLITE_OK ||
      (rc = prepare("INSERT OR REPLACE INTO save_values(key, type, value) VALUES(?1, ?2, ?3)",
                    upsert)) != SQLITE_OK ||
      (rc = prepare("UPDATE save_identity SET generation = generation + 1", bump)) != SQLITE_OK)
    return fail(rc, "cannot prepare");
  db_ = std::move(db);
  select_ = std::move(select);
  exists_ = std::move(exists);
  upsert_ = std::move(upsert);
  bump_ = std::move(bump);
  return OpenResult::Ok;
}

void SaveStore::OpenInMemory() {
  std::string why;
  if (TryOpen(":memory:", why) != OpenResult::Ok) LogError("SaveStore: " + why);
}

bool SaveStore::HasKey(const std::string& key) {
  if (staged_.contains(key) || pending_.contains(key)) return true;
  if (!exists_) return false;
  StmtUse use(exists_.get());
  sqlite3_bind_text64(exists_.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  const int rc = sqlite3_step(exists_.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    LogError("SaveStore: cannot look up \"" + key + "\": " + sqlite3_errmsg(db_.get()));
  return rc == SQLITE_ROW;
}

bool SaveStore::Save(const std::string& key, const SaveValue& value) {
  if (!upsert_) return false;
  // SQLite would store NaN as NULL, which no longer decodes as a float.
  if (const float* f = std::get_if<float>(&value); f && std::isnan(*f)) {
    LogError("SaveStore: refused to save NaN under \"" + key + "\"");
    return false;
  }
  staged_[key] = value;
  return stepDepth_ > 0 || Commit();
}

void SaveStore::BeginStep() {
  ++stepDepth_;
}

bool SaveStore::EndStep() {
  if (stepDepth_ == 0) return true;
  return --stepDepth_ > 0 || Commit();
}

bool SaveStore::Exec(const char* sql) {
  return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SaveStore::Write(const std::string& key, const SaveValue& value) {
  sqlite3_stmt* s = upsert_.get();
  StmtUse use(s);
  sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  sqlite3_bind_text(s, 2, SaveTypeName(value), -1, SQLITE_STATIC);
  int rc = std::visit([&](const auto& v) { return Bind(s, 3, v); }, value);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) {
    LogError("SaveStore: cannot save \"" + key + "\": " + sqlite3_errmsg(db_.get()));
    return false;
  }
  return true;
}

bool SaveStore::RetryPending() {
  return stepDepth_ == 0 ? Commit() : pending_.empty();
}

bool SaveStore::Commit() {
  if (staged_.empty() && pending_.empty()) return true;
  // What failed before goes first, with this step's writes over it, in the same transaction.
  for (auto& [key, value] : staged_) pending_[key] = std::move(value);
  staged_ = {};
  // IMMEDIATE takes the write lock at once, so the step never fails half-way for a lock.
  bool ok = Exec("BEGIN IMMEDIATE");
  if (!ok) LogError(std::string("SaveStore: cannot begin a write: ") + sqlite3_errmsg(db_.get()));
  for (const auto& [key, value] : pending_) ok = ok && Write(key, value);
  if (ok) {
    StmtUse use(bump_.get());
    ok = sqlite3_step(bump_.get()) == SQLITE_DONE;
  }
  if (ok && !(ok = Exec("COMMIT")))
    LogError(std::string("SaveStore: cannot commit: ") + sqlite3_errmsg(db_.get()));
  if (ok) ++commitsSinceCheckpoint_;
  if (!ok && !sqlite3_get_autocommit(db_.get())) Exec("ROLLBACK");
  if (ok) pending_ = {};
  return ok;
}

std::optional<SaveValue> SaveStore::Load(const std::string& key) {
  if (auto it = staged_.find(key); it != staged_.end()) return it->second;
  if (auto it = pending_.find(key); it != pending_.end()) return it->second;
  if (!select_) return std::nullopt;
  sqlite3_stmt* s = select_.get();
  StmtUse use(s);
  sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    LogError("SaveStore: cannot load \"" + key + "\": " + sqlite3_errmsg(db_.get()));
    return std::nullopt;
  }
  auto value = Decode(s, 0, 1);
  if (!value) LogError("SaveStore: the value of \"" + key + "\" does not decode");
  return value;
}

void SaveStore::LogWrongType(const std::string& key, const SaveValue& held,
                             const SaveValue& wanted) const {
  LogError("SaveStore: \"" + key + "\" holds " + SaveTypeName(held) + ", not " +
           SaveTypeName(wanted));
}

}  // namespace nw
