/*
 * Checking, setting aside and restoring the registry file; see registry_recovery.h.
 */
#include "advapi/registry_recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>

#include "w32/machine.h"
#include "w32/winerror.h"

namespace fs = std::filesystem;

namespace w32::advapi {
namespace {

fs::path with_suffix(const fs::path& file, const std::string& suffix) {
  return fs::path(file.string() + suffix);
}

// Only one process of the machine checks and repairs the file at a time; creating the file
// counts too, so that nobody takes a registry being created for an empty, damaged one.
class RecoveryLock {
 public:
  explicit RecoveryLock(const fs::path& file)
      : fd_(::open(with_suffix(file, ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~RecoveryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  RecoveryLock(const RecoveryLock&) = delete;
  RecoveryLock& operator=(const RecoveryLock&) = delete;

 private:
  int fd_;
};

enum class Found { Missing, Empty, Present };

Found look_at(const fs::path& file) {
  std::error_code ec;
  auto size = fs::file_size(file, ec);
  if (ec) return Found::Missing;
  return size == 0 ? Found::Empty : Found::Present;
}

// The registry at file when it is sound; null when it is damaged. Other failures (a missing
// folder, no permission) are thrown as they are.
std::unique_ptr<Db> open_sound(const fs::path& file) {
  try {
    auto db = Db::open(file);
    if (db->healthy()) return db;
  } catch (const RegError& e) {
    if (e.code != ERROR_REGISTRY_CORRUPT) throw;
  }
  return nullptr;
}

// Whether the copy at file can stand in for the registry.
bool sound_copy(const fs::path& file) {
  return look_at(file) == Found::Present && Db::file_is_sound(file);
}

std::string stamp() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &t);
  return buf;
}

// Moves the damaged file and its log aside, puts the last good copy in its place if there is a
// sound one, and says what happened. Caller holds the recovery lock.
void set_aside_and_restore(const fs::path& file) {
  std::error_code ec;
  std::string suffix = ".damaged-" + stamp();
  fs::path aside = with_suffix(file, suffix);
  for (int n = 2; fs::exists(aside, ec); ++n)
    aside = with_suffix(file, suffix + "-" + std::to_string(n));
  fs::rename(file, aside, ec);
  if (ec) fs::remove(file, ec);  // it cannot stay where it is
  fs::rename(with_suffix(file, "-wal"), with_suffix(aside, "-wal"), ec);
  fs::remove(with_suffix(file, "-shm"), ec);

  const fs::path good = with_suffix(file, ".last-good");
  bool restored = false;
  if (sound_copy(good)) {
    const fs::path part = with_suffix(file, ".restoring");
    fs::remove(part, ec);
    restored = fs::copy_file(good, part, ec) && !ec;
    if (restored) fs::rename(part, file, ec);
    restored = restored && !ec;
    if (!restored) fs::remove(part, ec);
  }
  w32::machine::report(
      "the registry " + file.string() + " was damaged. It was moved aside as " +
      aside.filename().string() + "; " +
      (restored ? "the last good copy was restored" : "an empty registry was started") + ".");
  std::fflush(stderr);
}

}  // namespace

std::unique_ptr<Db> open_registry(const fs::path& file) {
  if (look_at(file) == Found::Present)
    if (auto db = open_sound(file)) return db;
  RecoveryLock lock(file);
  // Under the lock: a file being created or repaired by another process is complete now.
  Found found = look_at(file);
  if (found == Found::Missing) return Db::open(file);
  if (found == Found::Present)
    if (auto db = open_sound(file)) return db;
  set_aside_and_restore(file);
  return Db::open(file);
}

std::unique_ptr<Db> recover_registry(std::unique_ptr<Db> db, const fs::path& file) {
  {
    RecoveryLock lock(file);
    bool same = db->is_file(file);
    db.reset();
    // Another process may have replaced the file already: then it is not ours to set aside.
    if (same) set_aside_and_restore(file);
  }
  return open_registry(file);
}

void keep_last_good(Db& db, const fs::path& file) {
  std::error_code ec;
  // A process that only read leaves the copy a writer took: the state is the same, and a
  // program that reads a setting must not pay for a copy of the whole registry as it exits.
  if (!db.changed() && fs::exists(with_suffix(file, ".last-good"), ec)) return;
  if (!db.healthy()) return;
  const fs::path part = with_suffix(file, ".last-good.part");
  fs::remove(part, ec);
  if (db.backup_to(part)) {
    fs::rename(part, with_suffix(file, ".last-good"), ec);
    if (!ec) return;
  }
  fs::remove(part, ec);
  fs::remove(with_suffix(part, "-journal"), ec);
}

}  // namespace w32::advapi
