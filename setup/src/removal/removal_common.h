/*
 * Small registry helpers the removal passes share.
 */
#ifndef SETUP_REMOVAL_REMOVAL_COMMON_H
#define SETUP_REMOVAL_REMOVAL_COMMON_H

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "w32/advapi.h"

namespace setup {

// base + "000%d" for 0 to 9, base + "00%d" from 10 on.
std::string NumberedKey(const std::string& base, int n);
// A text value read into 32 bytes, as the passes read them; false when it cannot be read.
bool ReadText(HKEY k, const char* name, std::string* out);
std::string ReadText(HKEY k, const char* name);
// Deletes an HKLM key when it opens, with the platform's meaning of deletion (98: the tree;
// 2000: a leaf whose access list allows it). Its access list is never touched: only the tree
// deletion and the device-instance keys open keys up.
void DeleteKeyIfOpens(const std::string& path);
void DeleteValues(const char* key, std::initializer_list<const char*> names);
// Name of subkey i of an HKLM key, or empty.
std::string SubkeyName(const std::string& key, DWORD i);
// The HKLM entries of the OMSCAN still-image driver below base ("...\Image\"): each such key
// and the class entry its "Driver" names are deleted.
void RemoveOmscanEntries(const char* base);
// Deletes folder-code rows (failures ignored).
void DeleteFiles(const std::vector<std::pair<const char*, int>>& rows);

}  // namespace setup

#endif
