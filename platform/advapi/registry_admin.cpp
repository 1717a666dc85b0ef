/*
 * The machine's own registry operations (registry_admin.h): system-owned device keys and the
 * inspection tests use.
 */
#include "w32/registry_admin.h"

#include "advapi/registry_names.h"
#include "advapi/registry_security.h"
#include "advapi/registry_state.h"
#include "advapi/registry_tree.h"

using namespace w32::advapi;

namespace w32::registry {
namespace {

// The key at root\subkey, if it exists.
std::optional<KeyInfo> lookup(Session& s, HKEY root, const char* subkey) {
  OpenKey base = s.resolve(root);
  std::vector<std::string_view> parts;
  // A malformed path and a missing key both come back as nullopt, so callers cannot tell them
  // apart.
  if (split_key_path(subkey, parts) != ERROR_SUCCESS) return std::nullopt;
  int64_t id = 0;
  if (walk(s.db(), base.key, parts, id) != ERROR_SUCCESS) return std::nullopt;
  return key_info(s.db(), id);
}

// Runs a yes-or-no test on one key inside guarded. The result starts as false and guarded's error
// code is not passed on, so a failed lookup reads as false. The test is a plain function pointer,
// so the lambdas given to it cannot capture anything.
bool check(HKEY root, const char* subkey, bool (*test)(const KeyInfo&)) {
  bool result = false;
  guarded([&](Session& s) -> LONG {
    auto key = lookup(s, root, subkey);
    result = key && test(*key);
    return ERROR_SUCCESS;
  });
  return result;
}

}  // namespace

LONG mark_system_owned(HKEY root, const char* subkey) {
  return guarded([&](Session& s) -> LONG {
    OpenKey base = s.resolve(root);
    std::vector<std::string_view> parts;
    if (LONG rc = split_key_path(subkey, parts)) return rc;
    Db& db = s.db();
    write_transaction(db, [&] {
      CreatedKey key;
      LONG rc = create_path(db, base.key, parts, {}, 0, key);
      // Throwing leaves the transaction as an error, where a plain return would end it normally.
      if (rc != ERROR_SUCCESS) throw RegError{rc};
      // The OR keeps the flags the key already has, and the NULL drops any access list set on it
      // earlier. Only the last key of the path is marked, not the parents leading to it.
      Query q(db, "UPDATE keys SET flags = flags | ?2, dacl = NULL WHERE id = ?1");
      q.bind(1, key.id).bind(2, kKeySystemOwned);
      q.run();
    });
    return ERROR_SUCCESS;
  });
}

bool key_exists(HKEY root, const char* subkey) {
  return check(root, subkey, [](const KeyInfo&) { return true; });
}

bool is_system_owned(HKEY root, const char* subkey) {
  return check(root, subkey, [](const KeyInfo& k) { return (k.flags & kKeySystemOwned) != 0; });
}

// Asks the same access-list question as RegDeleteKeyA, but not its others: a key with subkeys or a
// fixed key can answer true here and still be refused there.
bool administrators_may_delete(HKEY root, const char* subkey) {
  return check(root, subkey, [](const KeyInfo& k) { return administrators_granted(k, DELETE); });
}

// Returns 0 as well when the session cannot be entered, since n is set only inside guarded.
std::size_t open_handle_count() {
  std::size_t n = 0;
  guarded([&](Session& s) -> LONG {
    n = s.handles().size();
    return ERROR_SUCCESS;
  });
  return n;
}

void reset() {
  guarded([&](Session& s) -> LONG {
    s.reset();
    return ERROR_SUCCESS;
  });
}

}  // namespace w32::registry
