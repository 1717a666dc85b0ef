/*
 * File names of still pictures; see still_files.h.
 */
#include "stills/still_files.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "w32/kernel.h"

// Turns folder and file names into the paths still pictures are stored under, by string work on
// top of a few kernel calls, with no state kept between calls. AbsoluteFolder resolves a folder
// against ApplicationFolder. HighestSeriesNumber reads the numbers a folder already holds and
// SeriesBaseName writes one in the same snap pattern, so both must agree on the prefix and the
// three-digit minimum.
std::string ApplicationFolder() {
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder = path;
  const size_t cut = folder.find_last_of('\\');
  folder.resize(cut == std::string::npos ? 0 : cut);
  return folder;
}

std::string FileNamePart(const std::string& path) {
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string ReplaceExtension(const std::string& path, const char* ext) {
  // Start of the file-name part, so that a folder's dot is not taken for an extension: in
  // C:\a.b\pic it is 7, the dot sits at 4, and ext is appended.
  const size_t name = path.size() - FileNamePart(path).size();
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < name) return path + ext;
  return path.substr(0, dot) + ext;
}

bool StillFileExists(const std::string& path) {
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(h);
  return true;
}

namespace {
std::string FullPath(const std::string& path) {
  char full[MAX_PATH * 2] = {};
  const DWORD n = ::GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // The call returns 0 on failure and the size needed when the buffer is too small; either way the
  // path is used as given.
  return n > 0 && n < sizeof full ? std::string(full, n) : path;
}
}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  return ::lstrcmpiA(FullPath(a).c_str(), FullPath(b).c_str()) == 0;
}

std::string AbsoluteFolder(const std::string& folder) {
  const bool drive =
      folder.size() >= 2 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':';
  if (drive || folder.rfind("\\\\", 0) == 0) return folder;
  const std::string app = ApplicationFolder();
  if (!folder.empty() && (folder[0] == '\\' || folder[0] == '/')) return app.substr(0, 2) + folder;
  return folder.empty() ? app : app + "\\" + folder;
}

bool FolderFitsSeriesNames(const std::string& folder) {
  constexpr size_t kSeriesNameLength = 12;
  // The strict comparison keeps one character for the terminating null: with MAX_PATH at 260 the
  // longest folder accepted has 247.
  return folder.size() + kSeriesNameLength < MAX_PATH;
}

int HighestSeriesNumber(const std::string& folder) {
  int highest = 0;
  WIN32_FIND_DATAA found{};
  HANDLE h = ::FindFirstFileA((folder + "\\snap*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  do {
    const char* name = found.cFileName;
    if (::lstrlenA(name) < 4 || ::lstrcmpiA(std::string(name, 4).c_str(), "snap") != 0) continue;
    const char* digits = name + 4;
    size_t n = 0;
    while (std::isdigit(static_cast<unsigned char>(digits[n]))) ++n;
    // At most nine digits keep atoi within int. snap012.jpg counts as 12; snap12.jpg and
    // snap012b.jpg are passed over.
    if (n < 3 || n > 9 || (digits[n] != '\0' && digits[n] != '.')) continue;
    highest = std::max(highest, std::atoi(std::string(digits, n).c_str()));
  } while (::FindNextFileA(h, &found));
  ::FindClose(h);
  return highest;
}

std::string SeriesBaseName(const std::string& folder, int n) {
  std::string number = std::to_string(n);
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  return folder + "\\snap" + number;
}
