/*
 * The uninstaller's file lists, one per platform mode: (file name, folder code), deleted in
 * order.
 */
#ifndef SETUP_GROUP_UNINSTALL_LISTS_H
#define SETUP_GROUP_UNINSTALL_LISTS_H

#include <vector>

namespace setup {

struct RemovalRow {
  const char* name;
  int folder_code;
};

const std::vector<RemovalRow>& UninstallList(bool win2000);

}  // namespace setup

#endif
