/*
 * A registry that heals. The file is checked when a process opens it; a damaged one (SQLite
 * cannot read it, its quick check fails, or it is empty: a registry always holds its hives) is
 * moved aside as registry.db.damaged-DATE, with its log, and the last good copy is put in its
 * place, or, without a sound copy, an empty registry starts. The process says so once on
 * standard error, so that a program running without its settings is never silent about it.
 *
 * The last good copy (registry.db.last-good) is an online backup of a sound registry, taken
 * whenever a process's use of a machine ends cleanly: at process exit and when the process
 * moves to another machine.
 *
 * Processes of one machine recover one at a time (a lock file next to the registry); a process
 * that finds the file already replaced by another simply opens the new one.
 */
#ifndef W32_ADVAPI_REGISTRY_RECOVERY_H
#define W32_ADVAPI_REGISTRY_RECOVERY_H

#include <filesystem>
#include <memory>

#include "advapi/registry_db.h"

namespace w32::advapi {

// Opens the registry at file, recovering it first if it is damaged.
std::unique_ptr<Db> open_registry(const std::filesystem::path& file);

// The open connection db found damage in file while in use: sets the file aside and restores
// it (unless another process already did), then opens what is there now. db is closed.
std::unique_ptr<Db> recover_registry(std::unique_ptr<Db> db, const std::filesystem::path& file);

// Replaces the last good copy of file with a backup of db, when db is sound. Failures (a full
// disk) leave the previous copy as it was and are otherwise ignored.
void keep_last_good(Db& db, const std::filesystem::path& file);

}  // namespace w32::advapi

#endif
