/*
 * Subkey enumeration and key information: RegEnumKeyExA, RegEnumKeyA, RegQueryInfoKeyA.
 *
 * Subkeys come in the order of their upper-case names, as the platform lists them, under the
 * names they were created with. A caller that deletes while it enumerates by index sees the
 * following entry move down into the index it just used, exactly as on the platform.
 */
#include <cstring>

#include "advapi/registry_security.h"
#include "advapi/registry_state.h"
#include "advapi/registry_tree.h"
#include "w32/advapi.h"

using namespace w32::advapi;

namespace {

// Splits a 64-bit tick count into the two halves of a FILETIME; a count of 2^32 + 5 gives high 1
// and low 5. A null target is skipped, because the time is optional for the callers.
void to_filetime(int64_t ticks, PFILETIME out) {
  if (!out) return;
  out->dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) & 0xffffffffu);
  out->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
}

// Whether text and its terminating zero fit a buffer of `capacity` characters.
bool fits(std::string_view text, DWORD capacity) {
  // A four-character name needs a capacity of 5, and a capacity of 0 fits nothing, not even empty
  // text.
  return text.size() + 1 <= capacity;
}
// Does no bounds check of its own: callers must have asked fits() first, since the terminating
// zero goes one past the text.
void copy_text(std::string_view text, LPSTR out) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
}

}  // namespace

LONG WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName,
                          LPDWORD lpReserved, LPSTR lpClass, LPDWORD lpcchClass,
                          PFILETIME lpftLastWriteTime) {
  // A class size without a class buffer is allowed and returns the length alone; a class buffer
  // without its size is refused.
  if (!lpName || !lpcchName || lpReserved || (lpClass && !lpcchClass))
    return ERROR_INVALID_PARAMETER;
  return guarded([&](Session& s) -> LONG {
    OpenKey key = s.resolve(hKey);
    require(key, KEY_ENUMERATE_SUB_KEYS);
    Db& db = s.db();
    // Folded names are unique within a parent, so the order has no ties and an index means the
    // same entry until the subkeys change.
    Query q(db,
            "SELECT name, class, written FROM keys WHERE parent = ?1"
            " ORDER BY folded LIMIT 1 OFFSET ?2");
    q.bind(1, key.key).bind(2, dwIndex);
    // A missing row means either the end of the list or a deleted key. require_alive tells them
    // apart, at the cost of a second lookup only on this path.
    if (!q.step()) {
      require_alive(db, key);
      return ERROR_NO_MORE_ITEMS;
    }
    // Both views point into the current row of q, so they must be copied out before the query is
    // stepped again or destroyed.
    std::string_view name = q.bytes(0);
    std::string_view key_class = q.bytes(1);
    // Both sizes are checked before anything is written, so ERROR_MORE_DATA leaves the caller's
    // buffers and counts as they were.
    if (!fits(name, *lpcchName)) return ERROR_MORE_DATA;
    if (lpClass && !fits(key_class, *lpcchClass)) return ERROR_MORE_DATA;
    copy_text(name, lpName);
    *lpcchName = static_cast<DWORD>(name.size());
    if (lpClass) copy_text(key_class, lpClass);
    if (lpcchClass) *lpcchClass = static_cast<DWORD>(key_class.size());
    to_filetime(q.integer(2), lpftLastWriteTime);
    return ERROR_SUCCESS;
  });
}

// The size is a local copy, so the caller gets the zero-terminated name but not its length.
LONG WINAPI RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
  DWORD size = cchName;
  return RegEnumKeyExA(hKey, dwIndex, lpName, &size, nullptr, nullptr, nullptr, nullptr);
}

LONG WINAPI RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                             LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                             LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                             LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                             PFILETIME lpftLastWriteTime) {
  if (lpReserved || (lpClass && !lpcchClass)) return ERROR_INVALID_PARAMETER;
  return guarded([&](Session& s) -> LONG {
    OpenKey handle = s.resolve(hKey);
    require(handle, KEY_QUERY_VALUE);
    Db& db = s.db();
    std::optional<KeyInfo> key;
    int64_t subkeys = 0, max_subkey = 0, max_class = 0, values = 0, max_name = 0, max_data = 0;
    // One transaction gives the key row and both summaries the same state of the registry, even
    // while another process writes. The early return leaves only the lambda; the empty key is
    // reported after the transaction ends.
    read_transaction(db, [&] {
      key = key_info(db, handle.key);
      if (!key) return;
      // max() over no rows is NULL, which coalesce turns into 0 for a key without subkeys. The
      // lengths exclude the terminating zero, so a caller sizing a name buffer must add one.
      Query k(db,
              "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(class)), 0)"
              " FROM keys WHERE parent = ?1");
      k.bind(1, handle.key);
      if (k.step()) {
        subkeys = k.integer(0);
        max_subkey = k.integer(1);
        max_class = k.integer(2);
      }
      Query v(db,
              "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0)"
              " FROM vals WHERE key = ?1");
      v.bind(1, handle.key);
      if (v.step()) {
        values = v.integer(0);
        max_name = v.integer(1);
        max_data = v.integer(2);
      }
    });
    if (!key) return ERROR_KEY_DELETED;
    auto put = [](LPDWORD out, int64_t v) {
      if (out) *out = static_cast<DWORD>(v);
    };
    put(lpcSubKeys, subkeys);
    put(lpcbMaxSubKeyLen, max_subkey);
    put(lpcbMaxClassLen, max_class);
    put(lpcValues, values);
    put(lpcbMaxValueNameLen, max_name);
    put(lpcbMaxValueLen, max_data);
    // Built by the same function that RegGetKeySecurity uses, so this size matches what that call
    // returns for owner, group and access list together. The audit list is not counted.
    put(lpcbSecurityDescriptor,
        static_cast<int64_t>(key_descriptor(*key, OWNER_SECURITY_INFORMATION |
                                                      GROUP_SECURITY_INFORMATION |
                                                      DACL_SECURITY_INFORMATION)
                                 .size()));
    to_filetime(key->written, lpftLastWriteTime);
    LONG rc = ERROR_SUCCESS;
    // Unlike in RegEnumKeyExA, a short class buffer does not stop the call: the other results are
    // already filled in, and the class length is still stored below. With class "abc" and a
    // capacity of 3, the caller gets ERROR_MORE_DATA and a length of 3, and needs room for 4.
    if (lpClass) {
      if (fits(key->key_class, *lpcchClass))
        copy_text(key->key_class, lpClass);
      else
        rc = ERROR_MORE_DATA;
    }
    if (lpcchClass) *lpcchClass = static_cast<DWORD>(key->key_class.size());
    return rc;
  });
}
