/*
 * The OK button of the file dialogs: what the user typed becomes a folder to open, a pattern
 * to list, a message and a refusal, or the result in OPENFILENAMEA (the full path, the offsets
 * of its name and extension, the name alone, the file type chosen).
 *
 * The default extension is added to a name that has none ("clip" becomes "clip.AVI"). The hook
 * sees the written result and may still refuse it, and the dialog then stays open.
 */
#include <cstring>

#include "comdlg/file_dialog.h"
#include "user/internal.h"
#include "w32/kernel.h"
#include "w32/user.h"

namespace w32::comdlg {
namespace {

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

}  // namespace

bool FileDialog::write_result(const std::string& path, bool read_only) {
  size_t need = path.size() + 1;
  if (need > ofn->nMaxFile) {
    // The platform reports the size it needs in the buffer's first two bytes.
    if (ofn->nMaxFile >= 2) {
      WORD n = static_cast<WORD>(need);
      std::memcpy(ofn->lpstrFile, &n, sizeof n);
    }
    error = FNERR_BUFFERTOOSMALL;
    return false;
  }
  std::memcpy(ofn->lpstrFile, path.c_str(), need);
  size_t slash = path.find_last_of('\\');
  size_t name_at = slash == std::string::npos ? 0 : slash + 1;
  ofn->nFileOffset = static_cast<WORD>(name_at);
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < name_at)
    ofn->nFileExtension = static_cast<WORD>(path.size());
  else if (dot + 1 == path.size())
    ofn->nFileExtension = 0;
  else
    ofn->nFileExtension = static_cast<WORD>(dot + 1);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    std::string leaf = path.substr(name_at);
    size_t n = std::min<size_t>(leaf.size(), ofn->nMaxFileTitle - 1);
    std::memcpy(ofn->lpstrFileTitle, leaf.data(), n);
    ofn->lpstrFileTitle[n] = 0;
  }
  if (!filters.empty()) ofn->nFilterIndex = static_cast<DWORD>(filter + 1);
  ofn->Flags = read_only ? (ofn->Flags | OFN_READONLY) : (ofn->Flags & ~OFN_READONLY);
  std::string ext = ofn->nFileExtension && ofn->nFileExtension < path.size()
                        ? path.substr(ofn->nFileExtension)
                        : "";
  if (!default_ext.empty() && lstrcmpiA(ext.c_str(), default_ext.c_str()) != 0)
    ofn->Flags |= OFN_EXTENSIONDIFFERENT;
  else
    ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
  return true;
}

FileDialog::Outcome FileDialog::ok(std::string typed, bool read_only) {
  typed = trim(typed);
  if (typed.empty()) return Outcome::Refused;
  if (has_wildcards(typed)) {
    pattern = typed;
    return Outcome::Pattern;
  }
  std::string full = resolve(typed);
  if (is_folder(full)) {
    go_to(full);
    return Outcome::OpenedFolder;
  }
  std::string t = title();
  size_t slash = full.find_last_of('\\');
  std::string dir =
      slash == std::string::npos ? folder : full.substr(0, std::max<size_t>(slash, 2));
  if (dir.size() == 2) dir += "\\";
  std::string leaf = slash == std::string::npos ? full : full.substr(slash + 1);
  if (!(ofn->Flags & OFN_NOVALIDATE)) {
    if (leaf.find_first_of("<>|\"*?:") != std::string::npos) {
      MessageBoxA(dialog, w32::text::tr_with("%s\nThe file name is not valid.", leaf).c_str(),
                  t.c_str(), MB_OK | MB_ICONEXCLAMATION);
      return Outcome::Refused;
    }
    if (!is_folder(dir)) {
      MessageBoxA(
          dialog,
          w32::text::tr_with("%s\nPath does not exist.\nCheck the path and try again.", leaf)
              .c_str(),
          t.c_str(), MB_OK | MB_ICONEXCLAMATION);
      return Outcome::Refused;
    }
  }
  if (!default_ext.empty() && leaf.find('.') == std::string::npos) {
    full += "." + default_ext;
    leaf += "." + default_ext;
  }
  bool exists = file_exists(full);
  if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
    MessageBoxA(dialog,
                w32::text::tr_with(
                    "%s\nFile not found.\nPlease verify the correct file name was given.", leaf)
                    .c_str(),
                t.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return Outcome::Refused;
  }
  if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists &&
      MessageBoxA(
          dialog,
          w32::text::tr_with("%s already exists.\nDo you want to replace it?", leaf).c_str(),
          t.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return Outcome::Refused;
  if ((ofn->Flags & OFN_CREATEPROMPT) && !exists &&
      MessageBoxA(
          dialog,
          w32::text::tr_with("%s\nThis file does not exist.\nDo you want to create it?", leaf)
              .c_str(),
          t.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return Outcome::Refused;
  if (!write_result(full, read_only)) return Outcome::Accepted;  // ends the dialog with the error
  if (refuse && refuse()) return Outcome::Refused;
  accepted = true;
  return Outcome::Accepted;
}

}  // namespace w32::comdlg
