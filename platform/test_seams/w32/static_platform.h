/*
 * A program linked with the platform's archive instead of its shared library (the tests of the
 * platform's modules) holds the platform itself; the programs it starts in a machine still
 * load the shared library, which this names.
 */
#ifndef W32_STATIC_PLATFORM_H
#define W32_STATIC_PLATFORM_H

#include <filesystem>

// The platform's hooks for tests: exported from the library, seen by test targets only.
#pragma GCC visibility push(default)

namespace w32::machine {

void set_platform_library(const std::filesystem::path& file);

}  // namespace w32::machine

#pragma GCC visibility pop

#endif
