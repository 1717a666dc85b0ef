/*
 * The folders of pictures and recordings; see file_places.h.
 */
#include "shell/file_places.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "capture/app_folder.h"
#include "shell/main_frame.h"
#include "shell/resource_ids.h"
#include "stills/still_files.h"
#include "w32/machine.h"
#include "w32/user_dialogs.h"

namespace fs = std::filesystem;

namespace {

std::string DesktopFolder(w32::machine::DesktopFolder which, const std::string& program) {
  if (w32::machine::user_files() == w32::machine::UserFiles::Program) return program;
  const fs::path host = w32::machine::desktop_folder(which) / LUMORA_MODEL;
  std::error_code ec;
  fs::create_directories(host, ec);  // a failure is told when a file is to be written there
  std::string folder = w32::path::from_host(host);
  if (folder.empty()) {
    // A machine without the drive Z: may hold no drive that reaches the desktop's folder.
    w32::machine::report(host.string() + " is on no drive of the machine; using " + program);
    return program;
  }
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

}  // namespace

std::string PicturesFolder() {
  return DesktopFolder(w32::machine::DesktopFolder::Pictures, ApplicationFolder());
}

std::string VideosFolder() {
  std::string program = AppFolderPath("");
  if (!program.empty() && program.back() == '\\') program.pop_back();
  return DesktopFolder(w32::machine::DesktopFolder::Videos, program);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder + "\\" + NameAndExtension(name);
}

namespace {

// The host folder of a platform folder, also when a part of it is missing or is a file (which
// the platform's own translation refuses): the drive's folder followed by the rest as typed.
fs::path HostFolder(const std::string& folder) {
  fs::path host;
  if (w32::path::to_host(folder, host)) return host;
  if (folder.size() < 2 || folder[1] != ':') return {};
  auto drive = w32::machine::drive_root(folder[0]);
  if (!drive) return {};
  host = *drive;
  size_t at = 2;
  while (at < folder.size()) {
    const size_t end = folder.find_first_of("\\/", at);
    const std::string part =
        folder.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (!part.empty()) host /= part;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return host;
}

// 0, or the errno of the first step that fails: making the folder, or a file in it.
int WriteError(const fs::path& host) {
  if (host.empty()) return ENOENT;  // a drive the machine does not map
  std::error_code ec;
  fs::create_directories(host, ec);
  if (ec) return ec.value();
  // A file made and removed again: only a write tells a read-only copy or mount from a
  // writable one.
  const fs::path probe = host / (".lumora-write-test-" + std::to_string(getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  ::close(fd);
  ::unlink(probe.c_str());
  return 0;
}

}  // namespace

bool FolderIsWritable(HWND owner, const std::string& folder) {
  const fs::path host = HostFolder(folder);
  const int err = WriteError(host);
  if (err == 0) return true;
  const std::string reason = std::strerror(err);
  const std::string named = host.empty() ? folder : host.string();
  w32::machine::report("can't write into " + named + ": " + reason);
  std::string text = AfxLoadString(IDS_FOLDER_NOT_WRITABLE);
  for (const std::string& part : {named, reason}) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, part);
  }
  ::MessageBoxA(owner, text.c_str(), LUMORA_BRAND " " LUMORA_MODEL, MB_OK | MB_ICONEXCLAMATION);
  return false;
}
