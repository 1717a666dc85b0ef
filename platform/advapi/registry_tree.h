/*
 * The key tree inside the registry database: finding, creating and deleting keys by id.
 *
 * Every function runs on the caller's connection and inside the caller's transaction where it
 * changes something; the hive roots are rows of their own (HKEY_LOCAL_MACHINE, HKEY_USERS), so
 * a top-level key is simply a child of one of them.
 */
#ifndef W32_ADVAPI_REGISTRY_TREE_H
#define W32_ADVAPI_REGISTRY_TREE_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "advapi/registry_db.h"

namespace w32::advapi {

constexpr int64_t kMachineHive = 1;
constexpr int64_t kUsersHive = 2;

constexpr int64_t kKeyVolatile = 1;
constexpr int64_t kKeySystemOwned = 2;

struct KeyInfo {
  int64_t id = 0;
  int64_t parent = 0;
  std::string name;
  std::string key_class;
  int64_t flags = 0;
  // The access list set on the key; absent: the default for its owner. An empty string is a
  // null access list (everyone may do everything).
  std::optional<std::string> dacl;
  int64_t written = 0;  // last write time, FILETIME ticks
};

// Inserts the hive roots when the database is new.
void ensure_hives(Db& db);

std::optional<int64_t> find_child(Db& db, int64_t parent, std::string_view name);
bool key_exists(Db& db, int64_t id);
std::optional<KeyInfo> key_info(Db& db, int64_t id);

// Follows parts down from `from`: ERROR_FILE_NOT_FOUND when one is missing.
LONG walk(Db& db, int64_t from, const std::vector<std::string_view>& parts, int64_t& out);

struct CreatedKey {
  int64_t id = 0;
  bool created = false;
};
// Opens or creates each key of parts below `from`; the last one created gets key_class.
// A non-volatile key cannot be created below a volatile one (ERROR_CHILD_MUST_BE_VOLATILE).
LONG create_path(Db& db, int64_t from, const std::vector<std::string_view>& parts,
                 std::string_view key_class, int64_t flags, CreatedKey& out);

void touch(Db& db, int64_t id);
// Stamps the key's last write time; false when the key no longer exists.
bool touch_if_alive(Db& db, int64_t id);
bool has_subkeys(Db& db, int64_t id);
// Removes the key, every key below it and all their values.
void delete_tree(Db& db, int64_t id);
// The key and its ancestors up to the hive root, nearest first.
std::vector<int64_t> ancestry(Db& db, int64_t id);

// The current time as the platform's FILETIME ticks (100 ns since 1601).
int64_t filetime_now();

}  // namespace w32::advapi

#endif
