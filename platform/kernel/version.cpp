/*
 * The platform version the machine emulates (machine.ini "version", or W32_VERSION), as
 * GetVersion and GetVersionExA report it. Programs choose their behaviour from these words,
 * so they carry the exact values of the three platforms.
 */
#include <cstring>

#include "w32/kernel.h"
#include "w32/machine.h"

namespace {

struct VersionInfo {
  DWORD word;  // GetVersion: minor.major in the low word, platform bit and build above
  DWORD major, minor, build, platform;
  const char* service_pack;
};

VersionInfo current() {
  switch (w32::machine::version()) {
    case w32::machine::Version::Win98:
      return {0xC0000A04u, 4, 10, 0x040A07CEu, VER_PLATFORM_WIN32_WINDOWS, " A "};
    case w32::machine::Version::WinMe:
      return {0xC0005A04u, 4, 90, 0x045A0BB8u, VER_PLATFORM_WIN32_WINDOWS, " "};
    case w32::machine::Version::Win2000:
    default:
      return {0x08930005u, 5, 0, 2195, VER_PLATFORM_WIN32_NT, "Service Pack 4"};
  }
}

}  // namespace

DWORD GetVersion(void) {
  return current().word;
}

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  VersionInfo v = current();
  info->dwMajorVersion = v.major;
  info->dwMinorVersion = v.minor;
  info->dwBuildNumber = v.build;
  info->dwPlatformId = v.platform;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  std::strncpy(info->szCSDVersion, v.service_pack, sizeof info->szCSDVersion - 1);
  return TRUE;
}
