/*
 * sqlite_probe as a C++ program: the same reads, with the C++ runtime every program of the
 * platform loads (libstdc++, libm, libgcc_s), so the runtime's own start-up can be told from
 * the platform's.
 */
#include <string>

extern "C" {
#include "sqlite_probe.c"
}

// Keeps the C++ runtime linked and initialised, as any C++ program has it.
static const std::string kRuntime = "C++";
