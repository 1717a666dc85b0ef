/*
 * Reading freedesktop desktop entries as a desktop environment reads them: the keys of the
 * [Desktop Entry] group, and an Exec value split into its arguments (the string escapes first,
 * then the quoting rule, then the field codes), so tests check what would really run.
 */
#ifndef W32TEST_DESKTOP_ENTRY_H
#define W32TEST_DESKTOP_ENTRY_H

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace w32test {

std::map<std::string, std::string> read_desktop_entry(const std::filesystem::path& file);
std::vector<std::string> exec_arguments(const std::string& exec_value);

}  // namespace w32test

#endif
