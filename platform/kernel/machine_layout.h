/*
 * The folders a machine of each mode has, and its system files; see machine_layout.cpp.
 */
#ifndef W32_KERNEL_MACHINE_LAYOUT_H
#define W32_KERNEL_MACHINE_LAYOUT_H

#include <filesystem>
#include <string>

namespace w32::kernel {

// drive_c: the host folder of drive C:; version and language as machine.ini gives them.
void lay_out_machine(const std::filesystem::path& drive_c, const std::string& version,
                     const std::string& language);

}  // namespace w32::kernel

#endif
