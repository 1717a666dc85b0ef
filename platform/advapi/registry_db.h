/*
 * The registry's SQLite connection: opening the machine's registry.db, cached statements, and
 * the transactions every change runs in.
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
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void exec(const char* sql);
  // Ends a failed transaction; never throws (the failure being handled is the one reported).
  void rollback() noexcept;
  // A prepared statement for sql, kept for the life of the connection. sql must be a string
  // literal: the cache is keyed by its address.
  sqlite3_stmt* statement(const char* sql);

 private:
  explicit Db(sqlite3* db) : db_(db) {}
  sqlite3* db_;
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
