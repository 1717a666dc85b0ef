/*
 * The old-style file dialog: the file name box over the file list, the current folder (1088)
 * over the folder list with the chain down from the drive's root, the file types and the
 * drives. A program's template may replace the whole dialog as long as it keeps the ids; a
 * control it leaves out is simply not used.
 *
 * The hook is the dialog's first procedure: it sees every message before the dialog does (a
 * nonzero answer keeps the dialog from acting, so a hook that answers 1 to IDOK keeps the
 * dialog open), WM_INITDIALOG after the dialog set itself up (with the OPENFILENAMEA as
 * lParam), and the registered FILEOKSTRING message once a result stands.
 */
#include <algorithm>

#include "comdlg/file_dialog.h"
#include "w32/dlgs.h"
#include "w32/kernel.h"
#include "w32/user.h"
#include "user/internal.h"

namespace w32::comdlg {
namespace {

// Lives on the stack of run_old_style() while the dialog runs. The paths are found by line number,
// so the folder list and the drives box must keep the order in which lines were added; a sorting
// style on either would open the wrong folder.
struct OldState {
  FileDialog* fd;
  std::vector<std::string> folder_paths;  // what each line of the folder list opens
  std::vector<std::string> drive_paths;   // what each line of the drives list opens
};

// Registering the same string gives the same number again, so the program and the dialog agree on
// it; the static asks just once.
UINT file_ok_message() {
  static UINT m = RegisterWindowMessageA(FILEOKSTRINGA);
  return m;
}
UINT help_message() {
  static UINT m = RegisterWindowMessageA(HELPMSGSTRINGA);
  return m;
}

// A hook pointer without OFN_ENABLEHOOK is ignored. The flag without a pointer was already turned
// away by prepare().
LPOFNHOOKPROC hook_of(const FileDialog& fd) {
  return (fd.ofn->Flags & OFN_ENABLEHOOK) ? fd.ofn->lpfnHook : nullptr;
}

// Serves list boxes and combo boxes alike: `msg` is LB_ADDSTRING or CB_ADDSTRING to suit the
// control.
void add(HWND list, UINT msg, const std::string& s) {
  SendMessageA(list, msg, 0, reinterpret_cast<LPARAM>(s.c_str()));
}

// For "C:\A\B" the lines are "C:\", "A" indented by 2 and "B" by 4, then the sub-folders of B by
// 6. Every line added to the list has its path pushed in the same step, which keeps the two in
// line.
void fill_folders(HWND dlg, OldState& st) {
  FileDialog& fd = *st.fd;
  st.folder_paths.clear();
  std::vector<std::string> chain;
  // Climbs from the folder shown until parent_of() answers empty at the root, so the chain has to
  // be reversed to start at the drive.
  for (std::string p = fd.folder; !p.empty(); p = parent_of(p)) chain.push_back(p);
  std::reverse(chain.begin(), chain.end());
  HWND list = GetDlgItem(dlg, lst2);
  if (list) SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (size_t i = 0; i < chain.size(); ++i) {
    std::string label = i == 0 ? chain[i] : chain[i].substr(chain[i].find_last_of('\\') + 1);
    if (list) add(list, LB_ADDSTRING, std::string(2 * i, ' ') + label);
    st.folder_paths.push_back(chain[i]);
  }
  for (const std::string& sub : fd.subfolders()) {
    if (list) add(list, LB_ADDSTRING, std::string(2 * chain.size(), ' ') + sub);
    st.folder_paths.push_back(join_path(fd.folder, sub));
  }
  // The last line of the chain is the folder shown; the sub-folders come after it.
  if (list) SendMessageA(list, LB_SETCURSEL, chain.size() - 1, 0);
}

void fill_files(HWND dlg, FileDialog& fd) {
  HWND list = GetDlgItem(dlg, lst1);
  if (!list) return;
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& f : fd.files()) add(list, LB_ADDSTRING, f);
}

// The box follows the folder's drive letter, so after a place such as Pictures is opened it shows
// the drive that holds it. Selecting by message sends no CBN_SELCHANGE, so this does not set off
// another change of folder.
void select_drive(HWND dlg, FileDialog& fd) {
  HWND combo = GetDlgItem(dlg, cmb2);
  if (!combo || fd.folder.empty()) return;
  std::string d(1, fd.folder[0]);
  SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
               reinterpret_cast<LPARAM>((d + ":").c_str()));
}

// Reads fd.folder throughout, so call it after go_to() has succeeded.
void refresh(HWND dlg, OldState& st) {
  SetDlgItemTextA(dlg, stc1, st.fd->folder.c_str());
  fill_folders(dlg, st);
  fill_files(dlg, *st.fd);
  select_drive(dlg, *st.fd);
}

void show(HWND dlg, int id, bool visible) {
  if (HWND h = GetDlgItem(dlg, id)) ShowWindow(h, visible ? SW_SHOW : SW_HIDE);
}

void init(HWND dlg, OldState& st) {
  FileDialog& fd = *st.fd;
  if (fd.ofn->lpstrTitle && *fd.ofn->lpstrTitle) SetWindowTextA(dlg, fd.ofn->lpstrTitle);
  if (HWND types = GetDlgItem(dlg, cmb1)) {
    for (const Filter& f : fd.filters) add(types, CB_ADDSTRING, f.description);
    SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(fd.filter), 0);
  }
  // Texts and paths are added in pairs, drives first and then places, so that a line's number
  // finds its path.
  if (HWND drives = GetDlgItem(dlg, cmb2)) {
    for (char d : fd.drives()) {
      add(drives, CB_ADDSTRING, std::string(1, d) + ":");
      st.drive_paths.push_back(std::string(1, d) + ":\\");
    }
    for (const Place& place : fd.places()) {
      add(drives, CB_ADDSTRING, place.label);
      st.drive_paths.push_back(place.path);
    }
  }
  SetDlgItemTextA(dlg, edt1, fd.name.empty() ? fd.current_patterns().c_str() : fd.name.c_str());
  CheckDlgButton(dlg, chx1, (fd.ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
  if (fd.ofn->Flags & OFN_HIDEREADONLY) show(dlg, chx1, false);
  if (!(fd.ofn->Flags & OFN_SHOWHELP)) show(dlg, pshHelp, false);
  if (fd.ofn->Flags & OFN_NONETWORKBUTTON) show(dlg, psh14, false);
  // Makes the starting folder the process's current directory too. The drives box must be filled
  // by now, as refresh() selects a line in it.
  fd.go_to(fd.folder);
  refresh(dlg, st);
}

void open_selected_folder(HWND dlg, OldState& st) {
  LRESULT i = SendDlgItemMessageA(dlg, lst2, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL answers -1 when no line is selected.
  if (i < 0 || static_cast<size_t>(i) >= st.folder_paths.size()) return;
  if (st.fd->go_to(st.folder_paths[static_cast<size_t>(i)])) refresh(dlg, st);
}

void ok_pressed(HWND dlg, OldState& st) {
  FileDialog& fd = *st.fd;
  HWND folders = GetDlgItem(dlg, lst2);
  // Pressing Enter sends IDOK without moving the focus, so in the folder list it opens the
  // selected folder instead of accepting the name.
  if (folders && GetFocus() == folders) {
    open_selected_folder(dlg, st);
    return;
  }
  char typed[MAX_PATH * 2] = {};
  if (GetDlgItem(dlg, edt1))
    GetDlgItemTextA(dlg, edt1, typed, sizeof typed);
  else
    lstrcpynA(typed, fd.name.c_str(), sizeof typed);
  switch (fd.ok(typed, IsDlgButtonChecked(dlg, chx1) == BST_CHECKED)) {
    case FileDialog::Outcome::Accepted:
      // Accepted also covers a result too long for the caller's buffer: fd.error is then set and
      // fd.accepted stays false, so IDOK alone does not prove there is a result.
      EndDialog(dlg, IDOK);
      return;
    case FileDialog::Outcome::OpenedFolder:
      refresh(dlg, st);
      // Replaces the folder's name in the box, or the next OK would try to open it again.
      SetDlgItemTextA(dlg, edt1, fd.current_patterns().c_str());
      return;
    case FileDialog::Outcome::Pattern:
      // The folder is unchanged, so only the files are listed anew; the typed pattern stays in the
      // box.
      fill_files(dlg, fd);
      return;
    case FileDialog::Outcome::Refused:
      // The dialog stays open with the whole name selected, ready to be typed over. A name box
      // that the program's template hides or leaves out is not given the focus.
      if (HWND name = GetDlgItem(dlg, edt1); name && IsWindowVisible(name)) {
        SetFocus(name);
        SendMessageA(name, EM_SETSEL, 0, -1);
      }
      return;
  }
}

BOOL command(HWND dlg, OldState& st, int id, int code) {
  FileDialog& fd = *st.fd;
  switch (id) {
    case IDOK:
      ok_pressed(dlg, st);
      return TRUE;
    case IDCANCEL:
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    case lst1:
      // A double click copies the name as a single click does and then goes through OK, so it
      // meets the same checks as a typed name.
      if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
        LRESULT i = SendDlgItemMessageA(dlg, lst1, LB_GETCURSEL, 0, 0);
        if (i >= 0) {
          char name[MAX_PATH] = {};
          SendDlgItemMessageA(dlg, lst1, LB_GETTEXT, static_cast<WPARAM>(i),
                              reinterpret_cast<LPARAM>(name));
          SetDlgItemTextA(dlg, edt1, name);
          if (code == LBN_DBLCLK) ok_pressed(dlg, st);
        }
      }
      return TRUE;
    case lst2:
      if (code == LBN_DBLCLK) open_selected_folder(dlg, st);
      return TRUE;
    case cmb2:
      if (code == CBN_SELCHANGE) {
        LRESULT i = SendDlgItemMessageA(dlg, cmb2, CB_GETCURSEL, 0, 0);
        if (i < 0 || static_cast<size_t>(i) >= st.drive_paths.size()) return TRUE;
        const std::string& target = st.drive_paths[static_cast<size_t>(i)];
        if (!fd.go_to(target)) {
          // A drive is named without its backslash, "D:\" as "D:"; a place is longer than three
          // characters and is shown whole.
          const std::string drive = target.size() == 3 ? target.substr(0, 2) : target;
          MessageBoxA(dlg, w32::text::tr_with("%s\nThe drive is not ready.", drive).c_str(),
                      fd.title().c_str(), MB_OK | MB_ICONEXCLAMATION);
          // The folder shown has not changed, so the box goes back to its drive.
          select_drive(dlg, fd);
          return TRUE;
        }
        refresh(dlg, st);
      }
      return TRUE;
    case cmb1:
      if (code == CBN_SELCHANGE) {
        LRESULT i = SendDlgItemMessageA(dlg, cmb1, CB_GETCURSEL, 0, 0);
        if (i >= 0 && static_cast<size_t>(i) < fd.filters.size()) {
          fd.filter = static_cast<int>(i);
          // A pattern typed earlier would otherwise keep overriding the type just chosen.
          fd.pattern.clear();
          char typed[MAX_PATH] = {};
          GetDlgItemTextA(dlg, edt1, typed, sizeof typed);
          // A real file name in the box is kept; only a pattern or an empty box takes the new
          // type's patterns.
          if (has_wildcards(typed) || !*typed)
            SetDlgItemTextA(dlg, edt1, fd.current_patterns().c_str());
          fill_files(dlg, fd);
        }
      }
      return TRUE;
    case psh14:
      MessageBoxA(dlg, w32::text::tr("No network drives can be connected on this machine."),
                  fd.title().c_str(), MB_OK | MB_ICONINFORMATION);
      return TRUE;
    case pshHelp:
      // Help is the owner's to show: it gets the registered message with the dialog as wParam.
      // Without an owner the button does nothing.
      if (fd.ofn->hwndOwner)
        SendMessageA(fd.ofn->hwndOwner, help_message(), reinterpret_cast<WPARAM>(dlg), 0);
      return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK old_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* st = reinterpret_cast<OldState*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    st = reinterpret_cast<OldState*>(lp);
    // Stored before init(), because filling the controls can send notifications back to this
    // procedure, and they need the state.
    SetWindowLongPtrA(dlg, DWLP_USER, lp);
    st->fd->dialog = dlg;
    init(dlg, *st);
    if (LPOFNHOOKPROC hook = hook_of(*st->fd))
      return static_cast<INT_PTR>(
          hook(dlg, WM_INITDIALOG, wp, reinterpret_cast<LPARAM>(st->fd->ofn)));
    return TRUE;
  }
  // Messages that arrive before WM_INITDIALOG find no state yet; neither the hook nor the dialog
  // handles them here.
  if (!st) return FALSE;
  if (LPOFNHOOKPROC hook = hook_of(*st->fd)) {
    if (hook(dlg, msg, wp, lp)) return TRUE;
    // The hook may have destroyed the dialog while answering 0, and its controls must not be used
    // after that.
    if (!IsWindow(dlg)) return TRUE;
  }
  if (msg == WM_COMMAND) return command(dlg, *st, LOWORD(wp), HIWORD(wp));
  return FALSE;
}

}  // namespace

INT_PTR run_old_style(FileDialog& fd, const DLGTEMPLATE* tmpl) {
  // A pointer to this local is enough, as DialogBoxIndirectParamA returns only after the dialog
  // has ended.
  OldState st{&fd, {}, {}};
  if (LPOFNHOOKPROC hook = hook_of(fd))
    fd.refuse = [&fd, hook] {
      // ok() calls this after the result is written, so the hook can read the chosen path in the
      // OPENFILENAMEA; a nonzero answer refuses it. The function holds a reference to `fd` and
      // stays set after the dialog ends.
      return hook(fd.dialog, file_ok_message(), 0, reinterpret_cast<LPARAM>(fd.ofn)) != 0;
    };
  // A template from the program's resources makes its controls with its module.
  HINSTANCE inst = (fd.ofn->Flags & OFN_ENABLETEMPLATE) ? fd.ofn->hInstance : nullptr;
  return DialogBoxIndirectParamA(inst, tmpl, fd.ofn->hwndOwner, old_proc,
                                 reinterpret_cast<LPARAM>(&st));
}

}  // namespace w32::comdlg
