/*
 * Opening, creating, closing and flushing registry keys.
 *
 * A handle remembers the key's id, not its path: it keeps naming the same key whatever else
 * changes, and once that key is deleted (by this process or another) every call on it fails
 * with ERROR_KEY_DELETED.
 */
#include "advapi/registry_names.h"
#include "advapi/registry_state.h"
#include "advapi/registry_tree.h"
#include "w32/advapi.h"

using namespace w32::advapi;

namespace {

HKEY add_handle(Session& s, int64_t key, REGSAM desired) {
  OpenKey k;
  k.key = key;
  k.access = map_key_access(desired);
  k.checked = access_is_checked();
  HKEY h = s.handles().add(k);
  if (!h) throw RegError{ERROR_OUTOFMEMORY};
  return h;
}

// RegOpenKeyA and RegCreateKeyA hand back the caller's own handle for an empty subkey, once
// they have seen that it names a live key.
LONG same_handle(HKEY hKey, PHKEY phkResult) {
  return guarded([&](Session& s) -> LONG {
    OpenKey k = s.resolve(hKey);
    require_alive(s.db(), k);
    *phkResult = hKey;
    return ERROR_SUCCESS;
  });
}

}  // namespace

LONG WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                          PHKEY phkResult) {
  (void)ulOptions;  // REG_OPTION_OPEN_LINK: there are no links to open
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  return guarded([&](Session& s) -> LONG {
    OpenKey parent = s.resolve(hKey);
    std::vector<std::string_view> parts;
    if (LONG rc = split_key_path(lpSubKey, parts)) return rc;
    Db& db = s.db();
    int64_t id = 0;
    LONG rc = ERROR_SUCCESS;
    // One read transaction for the whole path: one lock round instead of one per component.
    read_transaction(db, [&] {
      rc = walk(db, parent.key, parts, id);
      if ((rc == ERROR_FILE_NOT_FOUND || parts.empty()) && !key_exists(db, parent.key))
        rc = ERROR_KEY_DELETED;
    });
    if (rc != ERROR_SUCCESS) return rc;
    *phkResult = add_handle(s, id, samDesired);
    return ERROR_SUCCESS;
  });
}

LONG WINAPI RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  if (!lpSubKey || !*lpSubKey) return same_handle(hKey, phkResult);
  return RegOpenKeyExA(hKey, lpSubKey, 0, MAXIMUM_ALLOWED, phkResult);
}

LONG WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass,
                            DWORD dwOptions, REGSAM samDesired,
                            LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                            LPDWORD lpdwDisposition) {
  (void)Reserved;
  (void)lpSecurityAttributes;  // new keys get the default access list
  if (!phkResult || !lpSubKey) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  if (dwOptions & REG_OPTION_CREATE_LINK) return ERROR_ACCESS_DENIED;  // no links here
  return guarded([&](Session& s) -> LONG {
    OpenKey parent = s.resolve(hKey);
    std::vector<std::string_view> parts;
    if (LONG rc = split_key_path(lpSubKey, parts)) return rc;
    Db& db = s.db();
    CreatedKey made;
    LONG rc = ERROR_SUCCESS;
    write_transaction(db, [&] {
      require_alive(db, parent);
      int64_t existing = 0;
      if (walk(db, parent.key, parts, existing) == ERROR_SUCCESS) {
        made.id = existing;
        return;
      }
      require(parent, KEY_CREATE_SUB_KEY);
      int64_t flags = (dwOptions & REG_OPTION_VOLATILE) ? kKeyVolatile : 0;
      rc = create_path(db, parent.key, parts, lpClass ? lpClass : "", flags, made);
      if (rc != ERROR_SUCCESS) throw RegError{rc};
    });
    *phkResult = add_handle(s, made.id, samDesired);
    if (lpdwDisposition)
      *lpdwDisposition = made.created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  });
}

LONG WINAPI RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
  if (!phkResult) return ERROR_INVALID_PARAMETER;
  if (!lpSubKey || !*lpSubKey) return same_handle(hKey, phkResult);
  return RegCreateKeyExA(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED,
                         nullptr, phkResult, nullptr);
}

LONG WINAPI RegCloseKey(HKEY hKey) {
  return guarded([&](Session& s) -> LONG {
    if (is_predefined(hKey)) return ERROR_SUCCESS;
    return s.handles().remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  });
}

LONG WINAPI RegFlushKey(HKEY hKey) {
  return guarded([&](Session& s) -> LONG {
    OpenKey k = s.resolve(hKey);
    Db& db = s.db();
    require_alive(db, k);
    // Commits are already durable against a crash of the program; this also moves them out of
    // the write-ahead log into the registry file, without waiting for other processes' readers.
    // A checkpoint that another process is running already does the same work.
    try {
      db.exec("PRAGMA wal_checkpoint(PASSIVE)");
    } catch (const RegError&) {
    }
    return ERROR_SUCCESS;
  });
}
