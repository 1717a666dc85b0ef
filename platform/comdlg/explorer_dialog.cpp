/*
 * The Explorer-style file dialog: "Look in" (the folder chain and the drives), one list of
 * folders ("[name]") and files, the file name and the file type, "Up one level".
 *
 * A hook or a template of the program becomes a child dialog below the standard controls;
 * the hook is that child's procedure, gets WM_INITDIALOG with the OPENFILENAMEA, and hears
 * the dialog's notifications as WM_NOTIFY with an OFNOTIFYA: CDN_FOLDERCHANGE, CDN_INITDONE,
 * CDN_SELCHANGE, CDN_TYPECHANGE (nFilterIndex already updated) and CDN_FILEOK (a nonzero
 * DWLP_MSGRESULT refuses the file). The hook's child reaches the dialog with the CDM_*
 * messages or, as its parent, through the standard controls' ids.
 */
#include <algorithm>
#include <cstring>

#include "comdlg/file_dialog.h"
#include "w32/dlgs.h"
#include "w32/user.h"
#include "user/internal.h"

namespace w32::comdlg {
namespace {

// Runs the dialog modally over one ExplorerState, which run_explorer keeps on its stack and
// explorer_proc finds again through DWLP_USER. The FileDialog it points to holds the folder and
// the filters and decides about a typed name; the code here fills the controls from it and hands
// the user's actions back. A change of folder ends in folder_changed, which refills both lists
// before it tells the hook. The vectors in the state run parallel to the lines of the list and of
// Look in, so each is rebuilt along with its control.
constexpr const char* kOfnProp = "W32OpenFileName";

// Neither pointer is owned, and a null child_template means that no child dialog is made. An index
// from the list or from Look in is used directly on its vector, which works only while the
// controls keep their lines in the order they were added.
struct ExplorerState {
  FileDialog* fd;
  const DLGTEMPLATE* child_template;
  std::vector<Entry> entries;              // the list's lines
  std::vector<std::string> look_in_paths;  // what each line of "Look in" opens
};

UINT help_message() {
  static UINT m = RegisterWindowMessageA(HELPMSGSTRINGA);
  return m;
}

// Gives back the hook's answer, or 0 when there is no child dialog, which for CDN_FILEOK means no
// objection. The structure lives on the stack, so the hook may use it only during the call.
LRESULT notify(ExplorerState& st, UINT code) {
  FileDialog& fd = *st.fd;
  if (!fd.hook_dialog || !IsWindow(fd.hook_dialog)) return 0;
  OFNOTIFYA n{};
  n.hdr.hwndFrom = fd.dialog;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lpOFN = fd.ofn;
  return SendMessageA(fd.hook_dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

// The child dialog's procedure: the program's hook, once WM_INITDIALOG has told us the
// structure it belongs to.
INT_PTR CALLBACK child_proc(HWND child, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) SetPropA(child, kOfnProp, reinterpret_cast<HANDLE>(lp));
  auto* ofn = static_cast<OPENFILENAMEA*>(GetPropA(child, kOfnProp));
  if (msg == WM_NCDESTROY) RemovePropA(child, kOfnProp);
  // Messages sent before WM_INITDIALOG find no property yet and get FALSE. A template without a
  // hook also ends here, and its TRUE for WM_INITDIALOG lets the system set the default focus.
  if (!ofn || !(ofn->Flags & OFN_ENABLEHOOK) || !ofn->lpfnHook)
    return msg == WM_INITDIALOG ? TRUE : FALSE;
  return static_cast<INT_PTR>(ofn->lpfnHook(child, msg, wp, lp));
}

void fill_look_in(HWND dlg, ExplorerState& st) {
  FileDialog& fd = *st.fd;
  HWND combo = GetDlgItem(dlg, cmb2);
  st.look_in_paths.clear();
  if (combo) SendMessageA(combo, CB_RESETCONTENT, 0, 0);
  std::vector<std::string> chain;
  // parent_of climbs towards the root, so the chain is collected backwards and then reversed. For
  // C:\Docs\Work it becomes C:\, C:\Docs and C:\Docs\Work, shown as C:, Docs and Work, indented by
  // 0, 2 and 4 spaces.
  for (std::string p = fd.folder; !p.empty(); p = parent_of(p)) chain.push_back(p);
  std::reverse(chain.begin(), chain.end());
  char current_drive = fd.folder.empty() ? 0 : fd.folder[0];
  int selected = 0;
  for (char d : fd.drives()) {
    std::string root = std::string(1, d) + ":\\";
    if (d != current_drive) {
      st.look_in_paths.push_back(root);
      if (combo)
        SendMessageA(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>((std::string(1, d) + ":").c_str()));
      continue;
    }
    for (size_t i = 0; i < chain.size(); ++i) {
      std::string label =
          i == 0 ? std::string(1, d) + ":" : chain[i].substr(chain[i].find_last_of('\\') + 1);
      st.look_in_paths.push_back(chain[i]);
      if (combo)
        SendMessageA(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>((std::string(2 * i, ' ') + label).c_str()));
    }
    selected = static_cast<int>(st.look_in_paths.size()) - 1;
  }
  for (const Place& place : fd.places()) {
    st.look_in_paths.push_back(place.path);
    if (combo) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(place.label.c_str()));
  }
  if (combo) SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Folders come before files in both the vector and the list. Entry keeps the bare name and only
// the line shown gets brackets, so join_path can use the name as it is.
void fill_list(HWND dlg, ExplorerState& st) {
  FileDialog& fd = *st.fd;
  st.entries.clear();
  for (const std::string& f : fd.subfolders()) st.entries.push_back(Entry{f, true});
  for (const std::string& f : fd.files()) st.entries.push_back(Entry{f, false});
  HWND list = GetDlgItem(dlg, lst1);
  if (!list) return;
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const Entry& e : st.entries) {
    std::string line = e.folder ? "[" + e.name + "]" : e.name;
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
}

// The hook is told last, so it finds the controls already showing the new folder. An empty
// parent_of marks a root, where there is nothing to go up to.
void folder_changed(HWND dlg, ExplorerState& st) {
  fill_look_in(dlg, st);
  fill_list(dlg, st);
  if (HWND up = GetDlgItem(dlg, kUpButton)) EnableWindow(up, !parent_of(st.fd->folder).empty());
  notify(st, CDN_FOLDERCHANGE);
}

// Null when nothing is selected, as LB_GETCURSEL then answers -1. The pointer is good only until
// the next fill_list, which clears the vector.
const Entry* selected_entry(HWND dlg, ExplorerState& st) {
  LRESULT i = SendDlgItemMessageA(dlg, lst1, LB_GETCURSEL, 0, 0);
  if (i < 0 || static_cast<size_t>(i) >= st.entries.size()) return nullptr;
  return &st.entries[static_cast<size_t>(i)];
}

void open_folder(HWND dlg, ExplorerState& st, const std::string& path) {
  if (st.fd->go_to(path)) folder_changed(dlg, st);
}

// Puts the child under the standard controls and enlarges the dialog to hold it. With a client
// area of 400 by 300 and a child of 450 by 80, the child goes to y = 300 and the dialog grows by
// 50 and by 80. The growth is added to the outer window size, so the frame is allowed for.
void place_child(HWND dlg, HWND child) {
  RECT dc, cc;
  GetClientRect(dlg, &dc);
  GetWindowRect(child, &cc);
  int cw = cc.right - cc.left, ch = cc.bottom - cc.top;
  SetWindowPos(child, nullptr, 0, dc.bottom, std::max<int>(cw, dc.right), ch,
               SWP_NOZORDER | SWP_NOACTIVATE);
  RECT wr;
  GetWindowRect(dlg, &wr);
  int extra_w = std::max(0, cw - static_cast<int>(dc.right));
  SetWindowPos(dlg, nullptr, 0, 0, (wr.right - wr.left) + extra_w, (wr.bottom - wr.top) + ch,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(child, SW_SHOW);
}

void init(HWND dlg, ExplorerState& st) {
  FileDialog& fd = *st.fd;
  if (fd.ofn->lpstrTitle && *fd.ofn->lpstrTitle) SetWindowTextA(dlg, fd.ofn->lpstrTitle);
  if (HWND types = GetDlgItem(dlg, cmb1)) {
    for (const Filter& f : fd.filters)
      SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(fd.filter), 0);
  }
  SetDlgItemTextA(dlg, edt1, fd.name.c_str());
  CheckDlgButton(dlg, chx1, (fd.ofn->Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
  if ((fd.ofn->Flags & OFN_HIDEREADONLY) || fd.save) ShowWindow(GetDlgItem(dlg, chx1), SW_HIDE);
  if (!(fd.ofn->Flags & OFN_SHOWHELP)) ShowWindow(GetDlgItem(dlg, pshHelp), SW_HIDE);
  fd.go_to(fd.folder);
  if (st.child_template) {
    HINSTANCE inst = (fd.ofn->Flags & OFN_ENABLETEMPLATE) ? fd.ofn->hInstance : nullptr;
    // The child is created after the name, the file types and the check box are set, so the hook's
    // WM_INITDIALOG can already read them, and before folder_changed, so that the first
    // CDN_FOLDERCHANGE has someone to reach.
    fd.hook_dialog = CreateDialogIndirectParamA(inst, st.child_template, dlg, child_proc,
                                                reinterpret_cast<LPARAM>(fd.ofn));
    if (fd.hook_dialog) place_child(dlg, fd.hook_dialog);
  }
  folder_changed(dlg, st);
  notify(st, CDN_INITDONE);
}

void ok_pressed(HWND dlg, ExplorerState& st) {
  FileDialog& fd = *st.fd;
  HWND list = GetDlgItem(dlg, lst1);
  // Enter on a folder in the list opens it and ignores the name box.
  if (list && GetFocus() == list) {
    if (const Entry* e = selected_entry(dlg, st); e && e->folder) {
      open_folder(dlg, st, join_path(fd.folder, e->name));
      return;
    }
  }
  char typed[MAX_PATH * 2] = {};
  GetDlgItemTextA(dlg, edt1, typed, sizeof typed);
  switch (fd.ok(typed, IsDlgButtonChecked(dlg, chx1) == BST_CHECKED)) {
    case FileDialog::Outcome::Accepted:
      EndDialog(dlg, IDOK);
      return;
    case FileDialog::Outcome::OpenedFolder:
      SetDlgItemTextA(dlg, edt1, "");
      folder_changed(dlg, st);
      return;
    // A pattern changes what the list shows, not the folder, so no CDN_FOLDERCHANGE goes out here.
    case FileDialog::Outcome::Pattern:
      fill_list(dlg, st);
      return;
    case FileDialog::Outcome::Refused:
      if (HWND name = GetDlgItem(dlg, edt1)) {
        SetFocus(name);
        SendMessageA(name, EM_SETSEL, 0, -1);
      }
      return;
  }
}

BOOL command(HWND dlg, ExplorerState& st, int id, int code) {
  FileDialog& fd = *st.fd;
  switch (id) {
    case IDOK:
      ok_pressed(dlg, st);
      return TRUE;
    case IDCANCEL:
      EndDialog(dlg, IDCANCEL);
      return TRUE;
    case kUpButton: {
      std::string up = parent_of(fd.folder);
      if (!up.empty()) open_folder(dlg, st, up);
      return TRUE;
    }
    case lst1:
      if (code == LBN_SELCHANGE) {
        // Selecting a folder leaves the typed name alone, but the hook hears of either.
        if (const Entry* e = selected_entry(dlg, st); e && !e->folder)
          SetDlgItemTextA(dlg, edt1, e->name.c_str());
        notify(st, CDN_SELCHANGE);
      } else if (code == LBN_DBLCLK) {
        const Entry* e = selected_entry(dlg, st);
        if (!e) return TRUE;
        if (e->folder) {
          // join_path builds a string of its own, which matters because opening the folder clears
          // the entries that e points into.
          open_folder(dlg, st, join_path(fd.folder, e->name));
        } else {
          SetDlgItemTextA(dlg, edt1, e->name.c_str());
          // The selected line is a file, so ok_pressed goes past its folder shortcut and reads the
          // name just set.
          ok_pressed(dlg, st);
        }
      }
      return TRUE;
    case cmb2:
      if (code == CBN_SELCHANGE) {
        LRESULT i = SendDlgItemMessageA(dlg, cmb2, CB_GETCURSEL, 0, 0);
        if (i >= 0 && static_cast<size_t>(i) < st.look_in_paths.size()) {
          if (!fd.go_to(st.look_in_paths[static_cast<size_t>(i)]))
            MessageBoxA(dlg,
                        w32::text::tr_with("%s\nThe drive is not ready.",
                                           st.look_in_paths[static_cast<size_t>(i)])
                            .c_str(),
                        fd.title().c_str(), MB_OK | MB_ICONEXCLAMATION);
          // Done after a failure too, so that Look in goes back to fd.folder instead of staying on
          // the line picked.
          folder_changed(dlg, st);
        }
      }
      return TRUE;
    case cmb1:
      if (code == CBN_SELCHANGE) {
        LRESULT i = SendDlgItemMessageA(dlg, cmb1, CB_GETCURSEL, 0, 0);
        if (i >= 0 && static_cast<size_t>(i) < fd.filters.size()) {
          // fd.filter counts from 0 and nFilterIndex from 1: the second type is stored as 1 and 2.
          fd.filter = static_cast<int>(i);
          fd.pattern.clear();
          fd.ofn->nFilterIndex = static_cast<DWORD>(i + 1);
          fill_list(dlg, st);
          notify(st, CDN_TYPECHANGE);
        }
      }
      return TRUE;
    case pshHelp:
      if (fd.ofn->hwndOwner)
        SendMessageA(fd.ofn->hwndOwner, help_message(), reinterpret_cast<WPARAM>(dlg), 0);
      return TRUE;
  }
  return FALSE;
}

// A text into a caller's buffer as the CDM_GET* messages give it: the size it needs, with its
// terminator, copied when it fits.
LRESULT give_text(const std::string& s, WPARAM size, LPARAM buf) {
  // C:\Docs needs 8 bytes with its terminator; given room for 7, nothing is written and 8 is still
  // returned, so the caller can try again with enough.
  LRESULT need = static_cast<LRESULT>(s.size() + 1);
  if (buf && static_cast<size_t>(size) >= s.size() + 1)
    std::memcpy(reinterpret_cast<char*>(buf), s.c_str(), s.size() + 1);
  return need;
}

bool cdm(HWND dlg, ExplorerState& st, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  FileDialog& fd = *st.fd;
  char typed[MAX_PATH * 2] = {};
  switch (msg) {
    case CDM_GETSPEC:
      GetDlgItemTextA(dlg, edt1, typed, sizeof typed);
      *result = give_text(typed, wp, lp);
      return true;
    case CDM_GETFILEPATH:
      GetDlgItemTextA(dlg, edt1, typed, sizeof typed);
      *result = give_text(*typed ? fd.resolve(typed) : fd.folder, wp, lp);
      return true;
    case CDM_GETFOLDERPATH:
      *result = give_text(fd.folder, wp, lp);
      return true;
    case CDM_GETFOLDERIDLIST:
      *result = -1;
      return true;
    case CDM_SETCONTROLTEXT:
      SetDlgItemTextA(dlg, static_cast<int>(wp), reinterpret_cast<LPCSTR>(lp));
      *result = 0;
      return true;
    case CDM_HIDECONTROL:
      if (HWND h = GetDlgItem(dlg, static_cast<int>(wp))) ShowWindow(h, SW_HIDE);
      *result = 0;
      return true;
    case CDM_SETDEFEXT:
      fd.default_ext = lp ? reinterpret_cast<LPCSTR>(lp) : "";
      *result = 0;
      return true;
  }
  return false;
}

INT_PTR CALLBACK explorer_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* st = reinterpret_cast<ExplorerState*>(GetWindowLongPtrA(dlg, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    st = reinterpret_cast<ExplorerState*>(lp);
    // Stored before init, because init and the hook it starts can already send messages that come
    // back to this procedure.
    SetWindowLongPtrA(dlg, DWLP_USER, lp);
    st->fd->dialog = dlg;
    init(dlg, *st);
    // The file name box has the focus first, its text selected, as on the platform.
    if (HWND name = GetDlgItem(dlg, edt1)) {
      SetFocus(name);
      SendMessageA(name, EM_SETSEL, 0, -1);
    }
    // FALSE keeps the system from moving the focus set above.
    return FALSE;
  }
  if (!st) return FALSE;
  if (msg == WM_COMMAND) return command(dlg, *st, LOWORD(wp), HIWORD(wp));
  LRESULT result;
  if (cdm(dlg, *st, msg, wp, lp, &result)) {
    // A dialog procedure's return value only says whether the message was handled; the sender's
    // answer has to go into DWLP_MSGRESULT.
    SetWindowLongPtrA(dlg, DWLP_MSGRESULT, result);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR run_explorer(FileDialog& fd, const DLGTEMPLATE* child_template) {
  // st can live on the stack because DialogBoxIndirectParamA returns only when the dialog has
  // ended. fd.refuse refers to it, so it must not be called after this function returns.
  ExplorerState st{&fd, child_template, {}, {}};
  fd.refuse = [&st] { return notify(st, CDN_FILEOK) != 0; };
  return DialogBoxIndirectParamA(nullptr, explorer_template(fd.save), fd.ofn->hwndOwner,
                                 explorer_proc, reinterpret_cast<LPARAM>(&st));
}

}  // namespace w32::comdlg
