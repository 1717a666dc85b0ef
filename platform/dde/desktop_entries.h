/*
 * The program manager's groups as freedesktop desktop entries: a folder per group under the
 * machine's Start Menu Programs folder, and with `desktop_menu = export` also a submenu of the
 * user's application menu (XDG data and config folders).
 */
#ifndef W32_DDE_DESKTOP_ENTRIES_H
#define W32_DDE_DESKTOP_ENTRIES_H

#include <string>

namespace w32::dde {

bool create_group(const std::string& group);
// command: the item's platform command line, as the program manager got it (quotes kept).
bool add_item(const std::string& group, const std::string& command, const std::string& caption);
bool delete_group(const std::string& group);

}  // namespace w32::dde

#endif
