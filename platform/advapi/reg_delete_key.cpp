/*
 * RegDeleteKeyA, with the meaning of the emulated platform.
 *
 * 98 and Me delete the key with everything below it. 2000 deletes only a key without subkeys,
 * and only when the key's access list grants the administrators DELETE: a device key that the
 * system owns must first be given a new list with RegSetKeySecurity. Either way the hives and
 * the keys the predefined handles stand for are never deleted.
 */
#include "advapi/registry_names.h"
#include "advapi/registry_security.h"
#include "advapi/registry_state.h"
#include "advapi/registry_tree.h"
#include "w32/advapi.h"
#include "w32/machine.h"

using namespace w32::advapi;

LONG WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  if (!lpSubKey) return ERROR_INVALID_PARAMETER;
  return guarded([&](Session& s) -> LONG {
    OpenKey parent = s.resolve(hKey);
    std::vector<std::string_view> parts;
    if (LONG rc = split_key_path(lpSubKey, parts)) return rc;
    bool leaf_only = w32::machine::version() == w32::machine::Version::Win2000;
    Db& db = s.db();
    const Anchors& anchors = s.anchors();
    LONG rc = ERROR_SUCCESS;
    write_transaction(db, [&] {
      require_alive(db, parent);
      int64_t id = 0;
      rc = walk(db, parent.key, parts, id);
      if (rc != ERROR_SUCCESS) return;
      std::optional<KeyInfo> key = key_info(db, id);
      if (!key) {
        rc = ERROR_FILE_NOT_FOUND;
        return;
      }
      if (anchors.is_fixed(id)) {
        rc = ERROR_ACCESS_DENIED;
        return;
      }
      if (leaf_only && (has_subkeys(db, id) || !administrators_granted(*key, DELETE))) {
        rc = ERROR_ACCESS_DENIED;
        return;
      }
      delete_tree(db, id);
      touch(db, key->parent);
    });
    return rc;
  });
}
