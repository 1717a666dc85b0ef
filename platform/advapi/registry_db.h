/*
 * The registry's SQLite connection: opening the machine's registry.db, cached statements, and
 * the transactions every change runs in. Checking, setting aside and restoring a damaged file
 * is registry_recovery.h's.
 *
 * Failures inside the registry travel as RegError (the platform's code) up to the exported
 * function, which turns them into its result; nothing here is seen outside advapi.
 */
#ifndef W32_ADVAPI_REGISTRY_DB_H
#define W32_ADVAPI_REGISTRY_DB_H

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "w32/types.h"

struct sqlite3;
struct sqlite3_stmt;

namespace w32::advapi {

struct RegError {
  LONG code;
};

// Maps an SQLite result code to the platform's registry error.
LONG error_from_sqlite(int rc);

class Db {
 public:
  // Opens (and on first use creates) the registry file, in WAL mode with a busy timeout so that
  // the processes of one machine wait for each other's writes instead of failing.
  static std::unique_ptr<Db> open(const std::filesystem::path& file);
  // The registry as it is in the file, for reading only: what is left when the file cannot be
  // opened for writing (a full disk). Every change fails with write_error; null on failure.
  static std::unique_ptr<Db> open_read_only(const std::filesystem::path& file, LONG write_error);
  bool read_only() const { return read_only_; }
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Whether SQLite's quick check finds the file sound.
  bool healthy();
  // Whether this connection has changed anything in the file since it opened it.
  bool changed() const;
  // The same for a file no connection uses, read as it is: nothing is created or changed.
  static bool file_is_sound(const std::filesystem::path& file);
  // Copies the whole database, as one consistent state, into a new file at dest (an online
  // backup: other processes go on using the registry meanwhile). False on any failure.
  bool backup_to(const std::filesystem::path& dest);
  // Whether file is still the file this connection opened (not replaced or removed since).
  bool is_file(const std::filesystem::path& file) const;

  void exec(const char* sql);
  // Ends a failed transaction; never throws (the failure being handled is the one reported).
  void rollback() noexcept;
  // A prepared statement for sql, kept for the life of the connection. sql must be a string
  // literal: the cache is keyed by its address.
  sqlite3_stmt* statement(const char* sql);

 private:
  friend class Query;
  explicit Db(sqlite3* db) : db_(db) {}
  // The schema's version in the file: 0 for a new file.
  int schema_version();
  // Throws the registry error for an SQLite result.
  [[noreturn]] void raise(int rc) const;
  sqlite3* db_;
  uint64_t device_ = 0, inode_ = 0;
  bool read_only_ = false;
  LONG write_error_ = 0;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// One use of a cached statement; resets it on destruction so the next use starts clean and no
// read lock outlives the call.
class Query {
 public:
  Query(Db& db, const char* sql);
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  Query& bind(int index, int64_t value);
  Query& bind_blob(int index, const void* data, size_t size);
  Query& bind_bytes(int index, std::string_view bytes) {
    return bind_blob(index, bytes.data(), bytes.size());
  }

  // Advances; true while a row is available.
  bool step();
  // Runs a statement that returns no rows.
  void run() {
    while (step()) {
    }
  }

  int64_t integer(int column) const;
  bool is_null(int column) const;
  // Bytes of a blob or text column, valid until the next step.
  std::string_view bytes(int column) const;

 private:
  Db& db_;
  sqlite3_stmt* stmt_;
};

// Runs f inside one IMMEDIATE transaction: every change of a registry call lands together or
// not at all, and the write lock is taken up front so two writers never deadlock on upgrade.
template <class F>
void write_transaction(Db& db, F&& f) {
  Query(db, "BEGIN IMMEDIATE").run();
  try {
    f();
    Query(db, "COMMIT").run();
  } catch (...) {
    db.rollback();
    throw;
  }
}

// Runs f inside one read transaction, so that a call made of several reads sees one state of a
// registry that other processes are changing.
template <class F>
void read_transaction(Db& db, F&& f) {
  Query(db, "BEGIN").run();
  try {
    f();
    Query(db, "COMMIT").run();
  } catch (...) {
    db.rollback();
    throw;
  }
}

}  // namespace w32::advapi

#endif
