/*
 * What the Open and Save As dialogs share whichever style they show: the caller's
 * OPENFILENAMEA read into filters, the initial folder and name; browsing the machine's drives
 * and folders through the kernel's file functions; and the OK decision, which turns what the
 * user typed into a folder to open, a pattern to list, a refusal with its message, or the
 * result written back into OPENFILENAMEA.
 */
#ifndef W32_COMDLG_FILE_DIALOG_H
#define W32_COMDLG_FILE_DIALOG_H

#include <functional>
#include <string>
#include <vector>

#include "w32/commdlg.h"

namespace w32::comdlg {

struct Filter {
  std::string description;
  std::string patterns;  // "*.BMP" or "*.AVI;*.MPG"
};

struct Entry {
  std::string name;
  bool folder = false;
};

// A folder of the desktop the dialogs reach in one step, beside the drives.
struct Place {
  std::string label;  // in the machine's language
  std::string path;   // a full platform path
};

class FileDialog {
 public:
  FileDialog(OPENFILENAMEA* ofn, bool save);

  // Reads the caller's structure; false with an extended error code when it cannot be used.
  bool prepare(DWORD* error);

  OPENFILENAMEA* ofn;
  bool save;
  std::vector<Filter> filters;
  int filter = 0;           // the selected entry of `filters`
  std::string folder;       // the folder shown, as a full platform path ("C:\" for a root)
  std::string name;         // what the file-name box starts with
  std::string pattern;      // a pattern the user typed, overriding the filter's
  std::string default_ext;  // lpstrDefExt, or what CDM_SETDEFEXT set
  std::string saved_directory;
  HWND dialog = nullptr;
  HWND hook_dialog = nullptr;  // the Explorer style's child dialog of the hook
  bool accepted = false;
  DWORD error = 0;
  // Asked after the result is written: true means the hook refuses it.
  std::function<bool()> refuse;

  std::string title() const;
  std::string current_patterns() const;
  // The folder's sub-folders and the files matching the current patterns, sorted.
  std::vector<std::string> subfolders() const;
  std::vector<std::string> files() const;
  // Letters of the machine's drives.
  std::vector<char> drives() const;
  // The user's home, Pictures and Videos folders on the host, those that exist.
  std::vector<Place> places() const;
  // Opens a folder; false when it does not exist.
  bool go_to(const std::string& path);
  // A typed name made into a full path against the folder shown.
  std::string resolve(const std::string& typed) const;

  enum class Outcome { Accepted, OpenedFolder, Pattern, Refused };
  // The OK button with `typed` in the file-name box.
  Outcome ok(std::string typed, bool read_only);

 private:
  bool write_result(const std::string& path, bool read_only);
};

bool wildcard_match(const std::string& pattern, const std::string& name);
bool has_wildcards(const std::string& s);
bool is_folder(const std::string& path);
bool file_exists(const std::string& path);
// Parent folder of a full path ("C:\A\B" -> "C:\A", "C:\A" -> "C:\"); empty at a root.
std::string parent_of(const std::string& path);
std::string join_path(const std::string& folder, const std::string& name);

// The standard templates of both styles, in the platform's in-memory form.
const DLGTEMPLATE* old_style_template(bool save);
const DLGTEMPLATE* explorer_template(bool save);
// The empty child dialog an Explorer-style hook gets when the caller brings no template.
const DLGTEMPLATE* empty_child_template();

// Runs the dialog of each style; the result of DialogBox.
INT_PTR run_old_style(FileDialog& fd, const DLGTEMPLATE* tmpl);
INT_PTR run_explorer(FileDialog& fd, const DLGTEMPLATE* child_template);

// The id of the Explorer style's "Up one level" button.
constexpr int kUpButton = 0x04A1;

}  // namespace w32::comdlg

#endif
