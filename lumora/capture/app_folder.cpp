/*
 * Paths in the application folder; see app_folder.h.
 */
#include "capture/app_folder.h"

#include "w32/kernel.h"

namespace {
// Builds a path from the test folder when one is set, otherwise from the folder cut out of the
// executable's own path.
std::string g_testFolder;
}

void SetApplicationFolderForTests(const std::string& folder) {
  g_testFolder = folder;
}

std::string NameAndExtension(const std::string& path) {
  // The colon covers a drive without a backslash: "C:a.avi" gives "a.avi".
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string AppFolderPath(const std::string& name) {
  if (!g_testFolder.empty()) return g_testFolder + NameAndExtension(name);
  char exe[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, exe, sizeof exe);
  // A result that fills the buffer was cut short and counts as no folder.
  std::string folder(exe, n < sizeof exe ? n : 0);
  const size_t cut = folder.find_last_of('\\');
  folder = cut == std::string::npos ? std::string() : folder.substr(0, cut + 1);
  return folder + NameAndExtension(name);
}
