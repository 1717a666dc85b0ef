/*
 * The process's registry connection, handles and anchors; see registry_state.h.
 */
#include "advapi/registry_state.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

#include "advapi/registry_recovery.h"
#include "advapi/registry_tree.h"
#include "w32/machine.h"

namespace w32::advapi {
namespace {

struct State {
  std::mutex mu;
  std::unique_ptr<Db> db;
  std::filesystem::path file;  // what db has open: the machine's root may have moved on since
  HandleTable handles;
  Anchors anchors;
};

// The process's use of the machine ends cleanly: the registry becomes the last good copy and
// the connection closes, folding its log back into the file. Caller holds the lock.
void end_use(State& s) {
  if (!s.db) return;
  keep_last_good(*s.db, s.file);
  s.db.reset();
}

void forget_machine(State& s) {
  std::lock_guard<std::mutex> g(s.mu);
  end_use(s);
  s.handles.clear();
  s.anchors = Anchors{};
}

void close_at_exit(State& s) {
  // A thread stuck inside a registry call must not hold the exit up.
  std::unique_lock<std::mutex> g(s.mu, std::try_to_lock);
  if (g.owns_lock()) end_use(s);
}

State& state() {
  // Never destroyed: a thread still inside a registry call at exit must not find it gone.
  static State* s = [] {
    auto* st = new State;
    w32::machine::add_reopen_listener([] { forget_machine(state()); });
    std::atexit([] { close_at_exit(state()); });
    return st;
  }();
  return *s;
}

std::filesystem::path registry_file() {
  return w32::machine::root() / "registry.db";
}

int64_t anchor(Db& db, int64_t hive, std::vector<std::string_view> parts, Anchors& a) {
  CreatedKey k;
  LONG rc = create_path(db, hive, parts, {}, 0, k);
  if (rc != ERROR_SUCCESS) throw RegError{rc};
  for (int64_t id : ancestry(db, k.id)) a.fixed.push_back(id);
  return k.id;
}

// The same without writing: the anchor must be there already.
int64_t find_anchor(Db& db, int64_t hive, std::vector<std::string_view> parts, Anchors& a) {
  int64_t id = 0;
  if (LONG rc = walk(db, hive, parts, id)) throw RegError{rc};
  for (int64_t k : ancestry(db, id)) a.fixed.push_back(k);
  return id;
}

using PlaceAnchor = int64_t (*)(Db&, int64_t, std::vector<std::string_view>, Anchors&);

// The three anchors, each found or made by place, with the keys they stand on.
Anchors place_anchors(Db& db, PlaceAnchor place) {
  Anchors a;
  a.classes = place(db, kMachineHive, {"SOFTWARE", "Classes"}, a);
  a.current_user = place(db, kUsersHive, {".DEFAULT"}, a);
  a.current_config =
      place(db, kMachineHive, {"SYSTEM", "CurrentControlSet", "Hardware Profiles", "Current"}, a);
  std::sort(a.fixed.begin(), a.fixed.end());
  a.fixed.erase(std::unique(a.fixed.begin(), a.fixed.end()), a.fixed.end());
  return a;
}

Anchors make_anchors(Db& db) {
  Anchors a;
  // Every process after the first finds them all: it only reads, so opening the registry
  // writes nothing and leaves no change to copy when the process ends. A registry that can
  // only be read must have them already.
  try {
    read_transaction(db, [&] { a = place_anchors(db, find_anchor); });
    return a;
  } catch (const RegError&) {
    if (db.read_only()) throw;
  }
  write_transaction(db, [&] {
    ensure_hives(db);
    a = place_anchors(db, anchor);
  });
  return a;
}

}  // namespace

void tell_unsaved() noexcept {
  static std::atomic<bool> told{false};
  if (told.exchange(true)) return;
  try {
    w32::machine::report("cannot write the registry " + registry_file().string() +
                         ": the disk is full; a changed setting was not saved");
  } catch (...) {
  }
}

bool Anchors::is_fixed(int64_t id) const {
  return std::binary_search(fixed.begin(), fixed.end(), id);
}

Session::Session() : lock_(state().mu) {}

Db& Session::db() {
  State& s = state();
  const auto file = registry_file();
  // A file replaced by another process's recovery is opened afresh.
  if (s.db && (s.file != file || !s.db->is_file(file))) s.db.reset();
  // A registry that could only be opened for reading is tried again for writing each time.
  if (!s.db || s.db->read_only()) {
    std::unique_ptr<Db> db;
    try {
      db = open_registry(file);
    } catch (const RegError& e) {
      // A full disk must not take the settings away: read what the file holds.
      if (s.db) return *s.db;
      db = Db::open_read_only(file, e.code);
      if (!db) throw;
    }
    s.anchors = make_anchors(*db);
    s.db = std::move(db);
    s.file = file;
  }
  return *s.db;
}

bool Session::recover() {
  State& s = state();
  if (!s.db) return false;
  auto db = recover_registry(std::move(s.db), s.file);
  s.anchors = make_anchors(*db);
  s.db = std::move(db);
  return true;
}

HandleTable& Session::handles() {
  return state().handles;
}

const Anchors& Session::anchors() {
  db();
  return state().anchors;
}

bool is_predefined(HKEY handle) {
  uintptr_t v = reinterpret_cast<uintptr_t>(handle);
  uintptr_t base = reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT);
  return v >= base && v <= base + 6;
}

OpenKey Session::resolve(HKEY handle) {
  if (is_predefined(handle)) {
    OpenKey k;
    k.access = KEY_ALL_ACCESS;
    if (handle == HKEY_LOCAL_MACHINE) {
      k.key = kMachineHive;
    } else if (handle == HKEY_USERS) {
      k.key = kUsersHive;
    } else if (handle == HKEY_CLASSES_ROOT) {
      k.key = anchors().classes;
    } else if (handle == HKEY_CURRENT_USER) {
      k.key = anchors().current_user;
    } else if (handle == HKEY_CURRENT_CONFIG) {
      k.key = anchors().current_config;
    } else {
      throw RegError{ERROR_INVALID_HANDLE};  // performance and dynamic data are not kept
    }
    return k;
  }
  const OpenKey* k = handles().find(handle);
  if (!k) throw RegError{ERROR_INVALID_HANDLE};
  return *k;
}

void Session::reset() {
  Db& d = db();
  const Anchors& a = anchors();
  write_transaction(d, [&] {
    Query(d, "DELETE FROM vals").run();
    // Everything but the hives and the anchors' paths goes; their ids stay valid in every
    // process that cached them.
    std::vector<int64_t> doomed;
    {
      Query q(d, "SELECT id FROM keys");
      while (q.step())
        if (!a.is_fixed(q.integer(0))) doomed.push_back(q.integer(0));
    }
    for (int64_t id : doomed) {
      Query q(d, "DELETE FROM keys WHERE id = ?1");
      q.bind(1, id).run();
    }
    Query(d, "UPDATE keys SET flags = 0, dacl = NULL, class = x''").run();
  });
  handles().clear();
}

DWORD map_key_access(REGSAM desired) {
  DWORD granted = desired & (KEY_ALL_ACCESS | ACCESS_SYSTEM_SECURITY);
  if (desired & GENERIC_READ) granted |= KEY_READ;
  if (desired & GENERIC_WRITE) granted |= KEY_WRITE;
  if (desired & GENERIC_EXECUTE) granted |= KEY_EXECUTE;
  if (desired & (GENERIC_ALL | MAXIMUM_ALLOWED)) granted |= KEY_ALL_ACCESS;
  return granted;
}

bool access_is_checked() {
  return w32::machine::version() == w32::machine::Version::Win2000;
}

void require(const OpenKey& key, DWORD rights) {
  if (key.checked && (key.access & rights) != rights) throw RegError{ERROR_ACCESS_DENIED};
}

void require_alive(Db& db, const OpenKey& key) {
  if (!key_exists(db, key.key)) throw RegError{ERROR_KEY_DELETED};
}

}  // namespace w32::advapi
