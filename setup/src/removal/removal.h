/*
 * Removal of older camera drivers: the pass before installing, and the two passes of the
 * uninstaller (INF files first, then the registry). All of them are silent.
 */
#ifndef SETUP_REMOVAL_REMOVAL_H
#define SETUP_REMOVAL_REMOVAL_H

#include <string>
#include <vector>

#include "w32/advapi.h"

namespace setup {

void RemoveOlderDriversAtInstall();
void UninstallInfSweep();
void UninstallRegistrySweep();

// Deletes HKLM key `path` with its subkeys, deepest first; in 2000 mode each key is opened up
// for deletion just before it is deleted, and gets its own access list back when it stays. A
// subkey that cannot be deleted ends that tree: false.
bool DeleteTree(HKEY root, const std::string& path, bool win2000);

// A key's access list (a self-relative descriptor) as it was before OpenUpForDeletion replaced
// it; empty when nothing was replaced.
using SavedAccess = std::string;
// Replaces a key's access list with full control for the administrators and the system.
SavedAccess OpenUpForDeletion(HKEY root, const std::string& path);
// Puts a key's own access list back (a key that stays keeps what it granted others).
void RestoreAccess(HKEY root, const std::string& path, const SavedAccess& saved);
// RegDeleteKeyA of a key opened up before; the key's list comes back when it stays.
bool DeleteOpenedUp(HKEY root, const std::string& path, const SavedAccess& saved);

// Configuration data of the removal: the TWAIN data source names this camera and the earlier
// and related ones on its chip registered, and the start of another maker's driver
// description (15 characters).
const std::vector<std::string>& TwainDataSourceNames();
const char* OtherMakerClassPrefix();

}  // namespace setup

#endif
