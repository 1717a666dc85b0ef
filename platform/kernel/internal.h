/*
 * What the other modules of the platform may use of the kernel, and all they include of it: the
 * processor's vector features, cutting texts on whole characters, ini documents, the host
 * side of files, and what the modules above the kernel register with it.
 */
#ifndef W32_KERNEL_INTERNAL_H
#define W32_KERNEL_INTERNAL_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/cpu_features.h"
#include "kernel/host_files.h"
#include "kernel/ini_document.h"
#include "kernel/whole_characters.h"
#include "w32/machine.h"

// The kernel calls no module above it: what it needs of them, they register at library start,
// before any program code runs.
namespace w32::kernel {

// A library the platform provides itself ("MAPI32.DLL"): LoadLibraryA of that name, when no
// file of it is found, gives the platform library while `present` says the library is there.
void add_builtin_library(const char* name, bool (*present)());

// A file the machine's drive C: holds for its mode and language, such as a system file whose
// version information programs read: its place on drive C: and its bytes. The kernel writes it
// whenever the machine is laid out and the file differs. `make` runs with the machine's lock
// held: it may not ask for a setting.
struct SystemFile {
  std::filesystem::path path;  // relative to drive C:, "WINDOWS/SYSTEM32/..."
  std::vector<uint8_t> bytes;
};
void add_system_file(SystemFile (*make)(w32::machine::Version version,
                                        const std::string& language));

}  // namespace w32::kernel

#endif
