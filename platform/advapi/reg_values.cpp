/*
 * Registry values: RegSetValueExA, RegQueryValueExA, RegDeleteValueA, RegEnumValueA.
 *
 * A value is its type and its bytes exactly as the caller gave them (a REG_SZ keeps the
 * terminating zero it was written with). A null or empty name is the key's default value.
 * Values are listed in the order they were first written; rewriting one keeps its place and
 * the case of its first name.
 */
#include <cstring>

#include "advapi/registry_names.h"
#include "advapi/registry_state.h"
#include "advapi/registry_tree.h"
#include "w32/advapi.h"

using namespace w32::advapi;

namespace {

// Hands out data the way the value queries do: with the size needed and ERROR_MORE_DATA when
// the caller's buffer is short, the size alone when there is no buffer.
LONG give_data(std::string_view data, LPBYTE out, LPDWORD size) {
  if (out) {
    if (*size < data.size()) {
      *size = static_cast<DWORD>(data.size());
      return ERROR_MORE_DATA;
    }
    if (!data.empty()) std::memcpy(out, data.data(), data.size());
  }
  if (size) *size = static_cast<DWORD>(data.size());
  return ERROR_SUCCESS;
}

}  // namespace

LONG WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                           const BYTE* lpData, DWORD cbData) {
  (void)Reserved;
  if (!lpData && cbData) return ERROR_NOACCESS;
  std::string_view name = value_name(lpValueName);
  if (name.size() > kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
  return guarded([&](Session& s) -> LONG {
    OpenKey key = s.resolve(hKey);
    require(key, KEY_SET_VALUE);
    Db& db = s.db();
    write_transaction(db, [&] {
      if (!touch_if_alive(db, key.key)) throw RegError{ERROR_KEY_DELETED};
      Query q(db,
              "INSERT INTO vals(key, folded, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
              " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type,"
              " data = excluded.data");
      q.bind(1, key.key).bind_bytes(2, fold_name(name)).bind_bytes(3, name).bind(4, dwType);
      q.bind_blob(5, lpData, cbData);
      q.run();
    });
    return ERROR_SUCCESS;
  });
}

LONG WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                             LPBYTE lpData, LPDWORD lpcbData) {
  if (lpReserved || (lpData && !lpcbData)) return ERROR_INVALID_PARAMETER;
  return guarded([&](Session& s) -> LONG {
    OpenKey key = s.resolve(hKey);
    require(key, KEY_QUERY_VALUE);
    Db& db = s.db();
    Query q(db, "SELECT type, data FROM vals WHERE key = ?1 AND folded = ?2");
    q.bind(1, key.key).bind_bytes(2, fold_name(value_name(lpValueName)));
    if (!q.step()) {
      require_alive(db, key);
      return ERROR_FILE_NOT_FOUND;
    }
    if (lpType) *lpType = static_cast<DWORD>(q.integer(0));
    return give_data(q.bytes(1), lpData, lpcbData);
  });
}

LONG WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  return guarded([&](Session& s) -> LONG {
    OpenKey key = s.resolve(hKey);
    require(key, KEY_SET_VALUE);
    Db& db = s.db();
    LONG rc = ERROR_SUCCESS;
    write_transaction(db, [&] {
      require_alive(db, key);
      Query q(db, "DELETE FROM vals WHERE key = ?1 AND folded = ?2 RETURNING id");
      q.bind(1, key.key).bind_bytes(2, fold_name(value_name(lpValueName)));
      bool deleted = q.step();
      q.run();
      if (!deleted) {
        rc = ERROR_FILE_NOT_FOUND;
        return;
      }
      touch(db, key.key);
    });
    return rc;
  });
}

LONG WINAPI RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName,
                          LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData))
    return ERROR_INVALID_PARAMETER;
  return guarded([&](Session& s) -> LONG {
    OpenKey key = s.resolve(hKey);
    require(key, KEY_QUERY_VALUE);
    Db& db = s.db();
    Query q(db, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2");
    q.bind(1, key.key).bind(2, dwIndex);
    if (!q.step()) {
      require_alive(db, key);
      return ERROR_NO_MORE_ITEMS;
    }
    std::string_view name = q.bytes(0);
    if (name.size() + 1 > *lpcchValueName) return ERROR_MORE_DATA;
    if (!name.empty()) std::memcpy(lpValueName, name.data(), name.size());
    lpValueName[name.size()] = '\0';
    *lpcchValueName = static_cast<DWORD>(name.size());
    if (lpType) *lpType = static_cast<DWORD>(q.integer(1));
    return give_data(q.bytes(2), lpData, lpcbData);
  });
}
