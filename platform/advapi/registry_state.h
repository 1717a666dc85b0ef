/*
 * The process's registry: one connection to the current machine's registry.db, the table of
 * open handles and the keys the predefined handles stand for, all behind one lock.
 *
 * Every exported registry function runs its body through guarded(), which takes the lock for
 * the call and turns any failure into the platform's result, so no exception leaves advapi.
 * The connection is opened on first use and closed when the machine is reopened or the process
 * ends; the handles of the old machine die with it. A damaged registry is recovered on the way
 * (registry_recovery.h).
 */
#ifndef W32_ADVAPI_REGISTRY_STATE_H
#define W32_ADVAPI_REGISTRY_STATE_H

#include <mutex>
#include <new>
#include <vector>

#include "advapi/registry_db.h"
#include "advapi/registry_handles.h"
#include "w32/advapi.h"

namespace w32::advapi {

// Keys that the predefined handles without a hive of their own stand for, and every key on the
// way to them: those can never be deleted, or the predefined handle would lose its key.
struct Anchors {
  int64_t classes = 0;         // HKLM\SOFTWARE\Classes, for HKEY_CLASSES_ROOT
  int64_t current_user = 0;    // HKU\.DEFAULT, for HKEY_CURRENT_USER
  int64_t current_config = 0;  // HKLM\SYSTEM\CurrentControlSet\Hardware Profiles\Current
  std::vector<int64_t> fixed;
  bool is_fixed(int64_t id) const;
};

class Session {
 public:
  Session();
  Db& db();
  HandleTable& handles();
  const Anchors& anchors();
  // The key an HKEY names; ERROR_INVALID_HANDLE (thrown) for anything else. Predefined
  // handles carry every right.
  OpenKey resolve(HKEY handle);
  // Empties the registry down to the hives and anchors, and forgets the handles.
  void reset();
  // The open registry turned out damaged during a call: it is set aside and restored (see
  // registry_recovery.h). False when there was no connection to blame.
  bool recover();

 private:
  std::unique_lock<std::mutex> lock_;
};

// A write the disk had no room for. A program saving its settings as it ends rarely looks at
// the result, so the person running it is told, once per process, on standard error.
void tell_unsaved() noexcept;

template <class F>
LONG guarded(F&& body) noexcept {
  try {
    Session session;
    try {
      return body(session);
    } catch (const RegError& e) {
      // Damage found in the middle of a call: the call runs again on the recovered registry.
      if (e.code != ERROR_REGISTRY_CORRUPT || !session.recover()) throw;
    }
    return body(session);
  } catch (const RegError& e) {
    if (e.code == ERROR_DISK_FULL) tell_unsaved();
    return e.code;
  } catch (const std::bad_alloc&) {
    return ERROR_OUTOFMEMORY;
  } catch (...) {
    return ERROR_REGISTRY_IO_FAILED;
  }
}

bool is_predefined(HKEY handle);

// The specific key rights that an access request grants (generic rights mapped, MAXIMUM_ALLOWED
// meaning all that an administrator gets).
DWORD map_key_access(REGSAM desired);
// Whether handles opened now enforce their access (2000 mode).
bool access_is_checked();
// Throws ERROR_ACCESS_DENIED when a checked handle lacks one of rights.
void require(const OpenKey& key, DWORD rights);
// Throws ERROR_KEY_DELETED when the key is gone (deleted by this or another process).
void require_alive(Db& db, const OpenKey& key);

}  // namespace w32::advapi

#endif
