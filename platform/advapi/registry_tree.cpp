/*
 * The key tree inside the registry database; see registry_tree.h.
 */
#include "advapi/registry_tree.h"

#include <chrono>

#include "advapi/registry_names.h"
#include "w32/winerror.h"

namespace w32::advapi {

// Keys are rows of one table linked by parent id, and the functions here turn an id or a folded
// name into a query on it. walk and create_path go down one part at a time through find_child,
// while ancestry climbs until it meets 0, the parent of the hive roots. Nothing is remembered
// between calls, so an id held by a caller may name a deleted row by the time it is used.
int64_t filetime_now() {
  using namespace std::chrono;
  // 1601 to 1970 is 11644473600 seconds, times 10,000,000 ticks a second.
  constexpr int64_t kUnixEpochInFiletime = 116444736000000000LL;
  auto since_epoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kUnixEpochInFiletime + since_epoch / 100;
}

void ensure_hives(Db& db) {
  // OR IGNORE makes repeated calls harmless. The ids must match kMachineHive and kUsersHive, and
  // the names are cast because SQLite never finds a TEXT value equal to a BLOB.
  Query q(db,
          "INSERT OR IGNORE INTO keys(id, parent, folded, name) VALUES"
          " (1, 0, CAST('HKEY_LOCAL_MACHINE' AS BLOB), CAST('HKEY_LOCAL_MACHINE' AS BLOB)),"
          " (2, 0, CAST('HKEY_USERS' AS BLOB), CAST('HKEY_USERS' AS BLOB))");
  q.run();
}

std::optional<int64_t> find_child(Db& db, int64_t parent, std::string_view name) {
  Query q(db, "SELECT id FROM keys WHERE parent = ?1 AND folded = ?2");
  q.bind(1, parent).bind_bytes(2, fold_name(name));
  if (!q.step()) return std::nullopt;
  return q.integer(0);
}

bool key_exists(Db& db, int64_t id) {
  Query q(db, "SELECT 1 FROM keys WHERE id = ?1");
  q.bind(1, id);
  return q.step();
}

std::optional<KeyInfo> key_info(Db& db, int64_t id) {
  Query q(db, "SELECT parent, name, class, flags, dacl, written FROM keys WHERE id = ?1");
  q.bind(1, id);
  if (!q.step()) return std::nullopt;
  KeyInfo k;
  k.id = id;
  k.parent = q.integer(0);
  k.name = std::string(q.bytes(1));
  k.key_class = std::string(q.bytes(2));
  k.flags = q.integer(3);
  // A NULL column leaves dacl absent, which must stay distinct from an empty string.
  if (!q.is_null(4)) k.dacl = std::string(q.bytes(4));
  k.written = q.integer(5);
  return k;
}

// On failure out is left untouched; with no parts it becomes from, whose existence is not checked.
LONG walk(Db& db, int64_t from, const std::vector<std::string_view>& parts, int64_t& out) {
  int64_t at = from;
  for (std::string_view part : parts) {
    auto next = find_child(db, at, part);
    if (!next) return ERROR_FILE_NOT_FOUND;
    at = *next;
  }
  out = at;
  return ERROR_SUCCESS;
}

LONG create_path(Db& db, int64_t from, const std::vector<std::string_view>& parts,
                 std::string_view key_class, int64_t flags, CreatedKey& out) {
  auto parent = key_info(db, from);
  if (!parent) return ERROR_KEY_DELETED;
  int64_t at = from;
  bool parent_volatile = (parent->flags & kKeyVolatile) != 0;
  bool created = false;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (auto next = find_child(db, at, parts[i])) {
      // The next part may have to be created below this existing key, so its own volatility
      // replaces that of the key above.
      Query q(db, "SELECT flags FROM keys WHERE id = ?1");
      q.bind(1, *next);
      parent_volatile = q.step() && (q.integer(0) & kKeyVolatile) != 0;
      at = *next;
      created = false;
      continue;
    }
    // This can fail only at the first missing part, before any insert, since keys created further
    // down share the same flags.
    if (parent_volatile && !(flags & kKeyVolatile)) return ERROR_CHILD_MUST_BE_VOLATILE;
    bool last = i + 1 == parts.size();
    int64_t now = filetime_now();
    Query q(db,
            "INSERT INTO keys(parent, folded, name, class, flags, written)"
            " VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    q.bind(1, at).bind_bytes(2, fold_name(parts[i])).bind_bytes(3, parts[i]);
    // Keys created on the way get an empty class, but flags apply to each new key.
    q.bind_bytes(4, last ? key_class : std::string_view()).bind(5, flags).bind(6, now);
    q.run();
    touch(db, at);
    // The rowid is per connection, and the UPDATE in touch does not change it.
    Query id(db, "SELECT last_insert_rowid()");
    id.step();
    at = id.integer(0);
    parent_volatile = (flags & kKeyVolatile) != 0;
    created = true;
  }
  out.id = at;
  out.created = created;
  return ERROR_SUCCESS;
}

void touch(Db& db, int64_t id) {
  Query q(db, "UPDATE keys SET written = ?2 WHERE id = ?1");
  q.bind(1, id).bind(2, filetime_now());
  q.run();
}

bool touch_if_alive(Db& db, int64_t id) {
  // RETURNING gives a row only if the UPDATE matched, so one statement both stamps the key and
  // tells whether it exists.
  Query q(db, "UPDATE keys SET written = ?2 WHERE id = ?1 RETURNING id");
  q.bind(1, id).bind(2, filetime_now());
  bool alive = q.step();
  q.run();
  return alive;
}

bool has_subkeys(Db& db, int64_t id) {
  Query q(db, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
  q.bind(1, id);
  return q.step();
}

void delete_tree(Db& db, int64_t id) {
  {
    // Values go first: the subtree is found through the keys rows, and once those are gone the
    // values below could not be reached.
    Query q(db,
            "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL"
            " SELECT k.id FROM keys k JOIN sub ON k.parent = sub.id)"
            " DELETE FROM vals WHERE key IN (SELECT id FROM sub)");
    q.bind(1, id);
    q.run();
  }
  Query q(db,
          "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL"
          " SELECT k.id FROM keys k JOIN sub ON k.parent = sub.id)"
          " DELETE FROM keys WHERE id IN (SELECT id FROM sub)");
  q.bind(1, id);
  q.run();
}

std::vector<int64_t> ancestry(Db& db, int64_t id) {
  std::vector<int64_t> out;
  while (id != 0) {
    out.push_back(id);
    Query q(db, "SELECT parent FROM keys WHERE id = ?1");
    q.bind(1, id);
    // The id is already in the list, so an id without a row still comes back as the only entry.
    if (!q.step()) break;
    id = q.integer(0);
    if (out.size() > 4096) break;  // a damaged file with a cycle must not hang the caller
  }
  return out;
}

}  // namespace w32::advapi
