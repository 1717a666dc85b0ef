/*
 * The registry's SQLite connection; see registry_db.h.
 *
 * Layout: one row per key (parent, the name as created, the name folded for lookup, class,
 * flags, the access list set on it, last write time) and one row per value (its key, name,
 * folded name, type, data as a blob). Names are blobs, so that names in the machine's code page
 * are kept byte for byte and never read as UTF-8. Key ids are never reused, so a handle that
 * outlives its key finds nothing instead of a stranger.
 */
#include "advapi/registry_db.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <string>

#include "w32/advapi.h"

namespace w32::advapi {
namespace {

// How long a registry call waits for another process's write before giving up. Lock waits are
// for real work of another process, so this is host time, not the machine's clock.
constexpr int kBusyTimeoutMs = 20000;

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER NOT NULL,"
    " folded BLOB NOT NULL,"
    " name BLOB NOT NULL,"
    " class BLOB NOT NULL DEFAULT x'',"
    " flags INTEGER NOT NULL DEFAULT 0,"
    " dacl BLOB,"
    " written INTEGER NOT NULL DEFAULT 0,"
    " UNIQUE(parent, folded));"
    "CREATE TABLE IF NOT EXISTS vals("
    " id INTEGER PRIMARY KEY,"
    " key INTEGER NOT NULL,"
    " folded BLOB NOT NULL,"
    " name BLOB NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL,"
    " UNIQUE(key, folded));"
    "PRAGMA user_version=1;";
constexpr int kSchemaVersion = 1;

// The write-ahead log is folded back into the file every this many pages (1 MiB), and cut back
// to at most this size when it starts over: a busy writer must not grow it without end.
constexpr int kCheckpointPages = 256;
constexpr const char* kLogSizeLimit = "PRAGMA journal_size_limit=1048576";

[[noreturn]] void fail(int rc) {
  throw RegError{error_from_sqlite(rc)};
}

bool identity(const std::filesystem::path& file, uint64_t& device, uint64_t& inode) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return false;
  device = static_cast<uint64_t>(st.st_dev);
  inode = static_cast<uint64_t>(st.st_ino);
  return true;
}

}  // namespace

LONG error_from_sqlite(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOMEM:
      return ERROR_OUTOFMEMORY;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return ERROR_REGISTRY_CORRUPT;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERROR_ACCESS_DENIED;
    case SQLITE_TOOBIG:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

std::unique_ptr<Db> Db::open(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(file.c_str(), &raw,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(raw);
    fail(rc);
  }
  std::unique_ptr<Db> db(new Db(raw));
  sqlite3_busy_timeout(raw, kBusyTimeoutMs);
  sqlite3_extended_result_codes(raw, 1);
  // WAL lets readers of other processes go on while one writes; NORMAL keeps every commit
  // atomic (a killed writer leaves the last committed state) without a sync per value.
  db->exec("PRAGMA journal_mode=WAL");
  db->exec("PRAGMA synchronous=NORMAL");
  db->exec(kLogSizeLimit);
  sqlite3_wal_autocheckpoint(raw, kCheckpointPages);
  // The log and its index stay (the log emptied) when the last connection closes: a process
  // that opens the registry later on a full disk then needs no room to recreate them, and
  // reads go on.
  int persist = 1;
  sqlite3_file_control(raw, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
  // Made once: every later open only reads its version, so a process that reads a setting
  // writes nothing at all.
  if (db->schema_version() < kSchemaVersion) write_transaction(*db, [&] { db->exec(kSchema); });
  identity(file, db->device_, db->inode_);
  return db;
}

Db::~Db() {
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

std::unique_ptr<Db> Db::open_read_only(const std::filesystem::path& file, LONG write_error) {
  sqlite3* raw = nullptr;
  // Immutable: no lock or index file is needed, so nothing on the disk has to grow.
  std::string uri = "file:" + file.string() + "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &raw,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    sqlite3_close_v2(raw);
    return nullptr;
  }
  std::unique_ptr<Db> db(new Db(raw));
  sqlite3_extended_result_codes(raw, 1);
  db->read_only_ = true;
  db->write_error_ = write_error;
  identity(file, db->device_, db->inode_);
  return db;
}

void Db::raise(int rc) const {
  if (read_only_ && (rc & 0xff) == SQLITE_READONLY) throw RegError{write_error_};
  ::w32::advapi::fail(rc);
}

bool Db::file_is_sound(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  std::string uri = "file:" + file.string() + "?immutable=1";
  bool ok = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
            SQLITE_OK;
  if (ok) {
    Db check(raw);
    return check.healthy();
  }
  sqlite3_close_v2(raw);
  return false;
}

int Db::schema_version() {
  Query q(*this, "PRAGMA user_version");
  return q.step() ? static_cast<int>(q.integer(0)) : 0;
}

bool Db::changed() const {
  return sqlite3_total_changes64(db_) > 0;
}

bool Db::healthy() {
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK) return false;
  bool ok = sqlite3_step(stmt) == SQLITE_ROW &&
            std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok" &&
            sqlite3_step(stmt) == SQLITE_DONE;
  sqlite3_finalize(stmt);
  return ok;
}

bool Db::backup_to(const std::filesystem::path& dest) {
  sqlite3* out = nullptr;
  bool ok = sqlite3_open_v2(dest.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) == SQLITE_OK;
  if (ok) {
    sqlite3_backup* b = sqlite3_backup_init(out, "main", db_, "main");
    ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
    ok = (b ? sqlite3_backup_finish(b) == SQLITE_OK : false) && ok;
  }
  sqlite3_close_v2(out);
  return ok;
}

bool Db::is_file(const std::filesystem::path& file) const {
  uint64_t device = 0, inode = 0;
  return identity(file, device, inode) && device == device_ && inode == inode_;
}

void Db::exec(const char* sql) {
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) raise(rc);
}

void Db::rollback() noexcept {
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

sqlite3_stmt* Db::statement(const char* sql) {
  auto it = statements_.find(sql);
  if (it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) fail(rc);
  statements_.emplace(sql, stmt);
  return stmt;
}

Query::Query(Db& db, const char* sql) : db_(db), stmt_(db.statement(sql)) {}

Query::~Query() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

Query& Query::bind(int index, int64_t value) {
  int rc = sqlite3_bind_int64(stmt_, index, value);
  if (rc != SQLITE_OK) fail(rc);
  return *this;
}

Query& Query::bind_blob(int index, const void* data, size_t size) {
  // A zero-length blob must still be a blob, not NULL: pass a non-null pointer.
  static const char empty = 0;
  int rc = sqlite3_bind_blob64(stmt_, index, size ? data : &empty, size, SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail(rc);
  return *this;
}

bool Query::step() {
  int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.raise(rc);
}

int64_t Query::integer(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

bool Query::is_null(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::string_view Query::bytes(int column) const {
  const void* p = sqlite3_column_blob(stmt_, column);
  int n = sqlite3_column_bytes(stmt_, column);
  if (!p || n <= 0) return {};
  return std::string_view(static_cast<const char*>(p), static_cast<size_t>(n));
}

}  // namespace w32::advapi
