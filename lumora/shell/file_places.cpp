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

bool FolderIsWritable(HWND owner, const std::string& folder) {
  fs::path host;
  DWORD error = 0;
  if (!w32::path::to_host(folder, host, &error)) host = folder;
  int err = 0;
  std::error_code ec;
  fs::create_directories(host, ec);
  if (ec) {
    err = ec.value();
  } else {
    // A file made and removed again: only a write tells a read-only copy or mount from a
    // writable one.
    const fs::path probe = host / (".lumora-write-test-" + std::to_string(getpid()));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      err = errno;
    } else {
      ::close(fd);
      ::unlink(probe.c_str());
    }
  }
  if (err == 0) return true;
  const std::string reason = std::strerror(err);
  w32::machine::report("can't write into " + host.string() + ": " + reason);
  std::string text = AfxLoadString(IDS_FOLDER_NOT_WRITABLE);
  for (const std::string& part : {host.string(), reason}) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, part);
  }
  ::MessageBoxA(owner, text.c_str(), LUMORA_BRAND " " LUMORA_MODEL, MB_OK | MB_ICONEXCLAMATION);
  return false;
}
