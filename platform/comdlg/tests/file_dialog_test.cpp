/*
 * The Open and Save As dialogs, driven as a user would: names typed and the result written
 * back (default extension, offsets, the chosen type), browsing the machine's folders and
 * drives, the prompts, the Explorer style's hook notifications, and the old style with a
 * program's template and a hook that checks the folder typed (the folder chooser of setup).
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "w32/commdlg.h"
#include "w32/dlgs.h"
#include "w32/display.h"
#include "w32/kernel.h"
#include "w32/machine.h"
#include "w32/user.h"
#include "w32test/fresh_machine.h"
#include "w32test/responders.h"
#include "w32test/ui_input.h"

namespace {

using w32test::text_of;

// Asks for the count once, then copies the lines in list order. LB_GETTEXT takes no buffer size,
// so each line must fit in MAX_PATH with its terminator. An LB_ERR count of -1 skips the loop and
// gives an empty vector.
std::vector<std::string> list_items(HWND list) {
  std::vector<std::string> out;
  int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[MAX_PATH] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}

// Same walk as list_items, with the combo box messages. The text comes back as stored, including
// the leading spaces that show folder depth, such as "  App".
std::vector<std::string> combo_items(HWND combo) {
  std::vector<std::string> out;
  int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) {
    char buf[MAX_PATH] = {};
    SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    out.push_back(buf);
  }
  return out;
}

// Whole-string, case-sensitive match: "App" does not find "  App", and "Clips" does not find
// "[Clips]".
bool contains(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

// Gives each test the same small C:\App tree and one name buffer, file_, which serves as both
// input and output of the dialog calls.
class FileDialogTest : public w32test::MachineTest {
 protected:
  void SetUp() override {
    machine_.write_file("C:\\App\\Live0.AVI", "x");
    machine_.write_file("C:\\App\\Live1.AVI", "x");
    machine_.write_file("C:\\App\\notes.txt", "x");
    machine_.write_file("C:\\App\\Clips\\old.avi", "x");
    std::memset(file_, 0, sizeof file_);
    // The current folder is deliberately not C:\App, so a result under C:\App must come from the
    // initial file name, lpstrInitialDir or browsing, not from the current folder.
    SetCurrentDirectoryA("C:\\");
  }
  // The returned structure points into file_ and holds no copy of the name. A second call
  // therefore changes the name seen through an earlier structure, and a test must call this again
  // before reusing the buffer, because the dialog writes its result there.
  OPENFILENAMEA save_ofn(const char* initial, DWORD flags = OFN_HIDEREADONLY | OFN_EXPLORER) {
    std::strcpy(file_, initial);
    OPENFILENAMEA o{};
    o.lStructSize = sizeof o;
    // The filter is pairs of label and pattern, closed by an empty string. The written \0 ends the
    // pattern and the literal's own terminator supplies the closing one.
    o.lpstrFilter = "AVI Files (*.AVI)\0*.AVI\0";
    o.nFilterIndex = 1;
    o.lpstrFile = file_;
    o.nMaxFile = sizeof file_;
    o.lpstrDefExt = "AVI";
    o.Flags = flags;
    return o;
  }
  char file_[MAX_PATH];
};

TEST_F(FileDialogTest, SaveTurnsClipIntoClipAviInTheSuggestedFolder) {
  struct Case {
    const char* typed;
    const char* want;
    const char* ext;
  };
  // Four ways to complete a name: "clip" gains the default extension, "clip.mpg" keeps its own,
  // "Clips\new" is taken relative to the suggested folder C:\App, and a full path replaces that
  // folder altogether.
  const Case cases[] = {
      {"clip", "C:\\App\\clip.AVI", "AVI"},
      {"clip.mpg", "C:\\App\\clip.mpg", "mpg"},
      {"Clips\\new", "C:\\App\\Clips\\new.AVI", "AVI"},
      {"C:\\WINDOWS\\TEMP\\x.avi", "C:\\WINDOWS\\TEMP\\x.avi", "avi"},
  };
  for (const Case& c : cases) {
    // Built afresh for each case, since the previous call left its chosen path in file_.
    OPENFILENAMEA o = save_ofn("C:\\App\\Live2.AVI");
    w32test::Responders r;
    std::string shown_name;
    std::vector<std::string> listed;
    // The responder has to be registered before the call: GetSaveFileNameA does not return until
    // the dialog closes, so everything done to the dialog happens inside this lambda. Values are
    // copied out here because the controls are gone afterwards.
    r.when("#32770", "Save As", [&](HWND d) {
      shown_name = text_of(GetDlgItem(d, edt1));
      listed = list_items(GetDlgItem(d, lst1));
      SetDlgItemTextA(d, edt1, c.typed);
      w32test::click_button(d, IDOK);
    });
    ASSERT_TRUE(GetSaveFileNameA(&o)) << c.typed;
    EXPECT_EQ(shown_name, "Live2.AVI");
    // The type filter applies to files only: "[Clips]" stays although it does not match *.AVI,
    // while notes.txt is left out.
    EXPECT_TRUE(contains(listed, "[Clips]"));
    EXPECT_TRUE(contains(listed, "Live0.AVI"));
    EXPECT_FALSE(contains(listed, "notes.txt"));
    EXPECT_STREQ(o.lpstrFile, c.want);
    std::string path = o.lpstrFile;
    // Both offsets count from the start of the path. For "C:\App\clip.AVI" the name starts at 7
    // and the extension at 12, just after the dot.
    EXPECT_EQ(path.substr(o.nFileOffset), path.substr(path.find_last_of('\\') + 1));
    EXPECT_STREQ(o.lpstrFile + o.nFileExtension, c.ext);
    EXPECT_EQ(o.nFilterIndex, 1u);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
  }
}

// A FALSE result has two meanings, told apart by CommDlgExtendedError: 0 when the user cancelled,
// a code when the call failed.
TEST_F(FileDialogTest, CancelAndTheFailuresThePlatformReports) {
  OPENFILENAMEA o = save_ofn("Live2.AVI");
  {
    w32test::Responders r;
    r.when("#32770", "Save As", [](HWND d) { w32test::click_button(d, IDCANCEL); });
    EXPECT_FALSE(GetSaveFileNameA(&o));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
  }
  {
    // A buffer too small for the chosen path reports the size it needs.
    o = save_ofn("x");
    // Only the size told to the dialog shrinks; file_ itself is still MAX_PATH long.
    o.nMaxFile = 8;
    w32test::Responders r;
    r.when("#32770", "Save As", [](HWND d) {
      SetDlgItemTextA(d, edt1, "C:\\App\\a long name");
      w32test::click_button(d, IDOK);
    });
    EXPECT_FALSE(GetSaveFileNameA(&o));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    WORD need;
    // On this error the first two bytes of the buffer hold the needed size as a WORD instead of
    // text. memcpy reads them without treating the char array as a WORD object.
    std::memcpy(&need, file_, 2);
    // The size covers the completed path, default extension included: 18 characters typed, 4 for
    // ".AVI" and 1 for the terminator make 23.
    EXPECT_EQ(need, std::strlen("C:\\App\\a long name.AVI") + 1);
  }
  o = save_ofn("x");
  // From here on no responder is set up, because these calls must fail before a dialog appears.
  // One that did open would have nothing here to close it.
  o.lStructSize = 12;
  EXPECT_FALSE(GetSaveFileNameA(&o));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  // save_ofn leaves lpfnHook null, so the flag promises a hook that is not there.
  o = save_ofn("x", OFN_ENABLEHOOK);
  EXPECT_FALSE(GetSaveFileNameA(&o));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOHOOK));
  o = save_ofn("x", OFN_ENABLETEMPLATE);
  // No template is registered under this id in the test, so the lookup fails.
  o.lpTemplateName = MAKEINTRESOURCEA(4321);
  EXPECT_FALSE(GetSaveFileNameA(&o));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_FINDRESFAILURE));
}

TEST_F(FileDialogTest, PromptsForMissingAndExistingFiles) {
  // Open with OFN_FILEMUSTEXIST: a missing name is refused with a message, then one that exists.
  OPENFILENAMEA o = save_ofn("", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER);
  // The name is empty and the current folder is C:\, so this is what makes "notes.txt" resolve to
  // C:\App.
  o.lpstrInitialDir = "C:\\App";
  o.lpstrDefExt = nullptr;
  o.lpstrFilter = "All Files (*.*)\0*.*\0";
  {
    w32test::Responders r;
    std::string message;
    // The first click on OK raises a message box and returns only once the box is answered, so the
    // second responder runs nested inside this one.
    r.when("#32770", "Open", [](HWND d) {
      SetDlgItemTextA(d, edt1, "missing.txt");
      w32test::click_button(d, IDOK);
      ASSERT_TRUE(IsWindowVisible(d));  // still open after the message
      SetDlgItemTextA(d, edt1, "notes.txt");
      w32test::click_button(d, IDOK);
    });
    // The message box shares the dialog's class and title, so only the order of registration
    // separates the two responders: the dialog first, then the box.
    r.when("#32770", "Open", [&](HWND box) {
      // 0xFFFF is the control id -1 as a WORD, which a message box gives to its text.
      message = text_of(GetDlgItem(box, 0xFFFF));
      w32test::click_button(box, IDOK);
    });
    ASSERT_TRUE(GetOpenFileNameA(&o));
    EXPECT_STREQ(o.lpstrFile, "C:\\App\\notes.txt");
    EXPECT_NE(message.find("missing.txt"), std::string::npos);
    EXPECT_NE(message.find("File not found"), std::string::npos);
  }
  // Save with OFN_OVERWRITEPROMPT onto an existing file: No keeps the dialog, Yes takes it.
  o = save_ofn("Live0", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER);
  // No file is called plain "Live0". The prompt appears because the check is made on the completed
  // name, Live0.AVI.
  o.lpstrInitialDir = "C:\\App";
  {
    w32test::Responders r;
    int asked = 0;
    // Two clicks for two prompts: the first is answered No and comes back to the open dialog, the
    // second is answered Yes and closes it.
    r.when("#32770", "Save As", [](HWND d) {
      w32test::click_button(d, IDOK);
      w32test::click_button(d, IDOK);
    });
    r.when("#32770", "Save As", [&](HWND box) {
      ++asked;
      w32test::click_button(box, IDNO);
    });
    r.when("#32770", "Save As", [&](HWND box) {
      ++asked;
      w32test::click_button(box, IDYES);
    });
    ASSERT_TRUE(GetSaveFileNameA(&o));
    // Exactly two prompts: No did not accept the file, and the second OK asked again instead of
    // remembering the answer.
    EXPECT_EQ(asked, 2);
    EXPECT_STREQ(o.lpstrFile, "C:\\App\\Live0.AVI");
  }
}

TEST_F(FileDialogTest, ExplorerStyleBrowsesFoldersAndDrives) {
  // Maps drive D: to a folder under the machine's root. Both the setting and the folder must exist
  // before the dialog opens and fills its drive list.
  w32::machine::set_setting("drives", "D", "drive_d");
  std::filesystem::create_directories(machine_.root() / "drive_d" / "Video");
  OPENFILENAMEA o = save_ofn("", OFN_HIDEREADONLY | OFN_EXPLORER);
  o.lpstrInitialDir = "C:\\App";
  w32test::Responders r;
  std::vector<std::string> look_in, in_clips, filtered;
  std::string after_up;
  r.when("#32770", "Save As", [&](HWND d) {
    look_in = combo_items(GetDlgItem(d, cmb2));
    HWND list = GetDlgItem(d, lst1);
    // Double-click "[Clips]", the first line.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // The item rectangle is in the list's client coordinates; the small offset puts the pointer
    // inside the first line and not on its edge.
    w32test::double_click_at(list, item.left + 5, item.top + 3);
    in_clips = list_items(list);
    // The button is found by its caption, which must match in full, ampersand included.
    w32test::click(FindWindowExA(d, nullptr, "Button", "&Up"));
    // A pattern typed lists what it matches.
    SetDlgItemTextA(d, edt1, "*.txt");
    w32test::click_button(d, IDOK);
    // Seeing notes.txt here also proves that Up went back from Clips to C:\App, since Clips holds
    // only old.avi.
    filtered = list_items(list);
    // A folder typed opens it.
    SetDlgItemTextA(d, edt1, "D:\\Video");
    w32test::click_button(d, IDOK);
    char folder[MAX_PATH] = {};
    // The message takes the buffer size in wParam and the buffer in lParam.
    SendMessageA(d, CDM_GETFOLDERPATH, sizeof folder, reinterpret_cast<LPARAM>(folder));
    // Despite its name, this holds the folder after "D:\Video" was typed, not the one reached by
    // the Up button.
    after_up = folder;
    // A bare name now resolves in the folder browsed to, and gains the default extension:
    // D:\Video\take1.AVI.
    SetDlgItemTextA(d, edt1, "take1");
    w32test::click_button(d, IDOK);
  });
  ASSERT_TRUE(GetSaveFileNameA(&o));
  EXPECT_TRUE(contains(look_in, "C:"));
  // The two spaces are the indent of a folder below its drive.
  EXPECT_TRUE(contains(look_in, "  App"));
  EXPECT_TRUE(contains(look_in, "D:"));
  EXPECT_TRUE(contains(look_in, "Z:"));
  // Compared as a whole list, so an extra line, such as one for the parent folder, would fail the
  // test.
  std::vector<std::string> want_clips = {"old.avi"};
  EXPECT_EQ(in_clips, want_clips);
  EXPECT_TRUE(contains(filtered, "notes.txt"));
  EXPECT_FALSE(contains(filtered, "Live0.AVI"));
  EXPECT_EQ(after_up, "D:\\Video");
  EXPECT_STREQ(o.lpstrFile, "D:\\Video\\take1.AVI");
}

// The viewer's Save As: a hook that, when the type changes, renames the file for it.
UINT_PTR CALLBACK TypeChangeHook(HWND child, UINT msg, WPARAM, LPARAM lp) {
  // Static, so it outlives a dialog. WM_INITDIALOG sets it again, which gives each dialog exactly
  // one refusal.
  static int refusals = 0;
  if (msg == WM_INITDIALOG) {
    refusals = 1;
    return TRUE;
  }
  if (msg != WM_NOTIFY) return 0;
  auto* n = reinterpret_cast<OFNOTIFYA*>(lp);
  if (n->hdr.code == CDN_TYPECHANGE) {
    // nFilterIndex already holds the new choice when the notification arrives, and counts from 1:
    // 1 is the bitmap type, 2 is JPEG.
    const char* name = n->lpOFN->nFilterIndex == 1 ? "Pic0.BMP" : "Pic0.JPG";
    // The hook receives a child window of the dialog, while the name field belongs to the dialog
    // itself, hence GetParent.
    SetDlgItemTextA(GetParent(child), edt1, name);
    // lCustData carries the address of the test's counter, which must stay alive until the call
    // returns.
    ++*reinterpret_cast<int*>(n->lpOFN->lCustData);
  }
  // Refusing takes both steps: a non-zero DWLP_MSGRESULT and a TRUE return. On the second OK
  // refusals is 0, so the code falls through to return 0 and the file is accepted.
  if (n->hdr.code == CDN_FILEOK && refusals > 0) {
    --refusals;
    SetWindowLongPtrA(child, DWLP_MSGRESULT, 1);
    return TRUE;
  }
  return 0;
}

TEST_F(FileDialogTest, ExplorerHookHearsTypeChangesAndMayRefuseTheFile) {
  machine_.write_file("C:\\App\\Pic0.TMP", "x");
  std::strcpy(file_, "C:\\App\\Pic0.BMP");
  int type_changes = 0;
  OPENFILENAMEA o{};
  o.lStructSize = sizeof o;
  o.lpstrFilter = "Bitmap Files (*.BMP) \0*.BMP\0JPEG Files (*.JPG) \0*.JPG\0";
  o.nFilterIndex = 1;
  o.lpstrFile = file_;
  o.nMaxFile = sizeof file_;
  o.lpstrDefExt = "BMP";
  o.Flags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK;
  o.lpfnHook = TypeChangeHook;
  o.lCustData = reinterpret_cast<LPARAM>(&type_changes);
  w32test::Responders r;
  std::string name_after_change;
  bool open_after_refusal = false;
  r.when("#32770", "Save As", [&](HWND d) {
    HWND types = GetDlgItem(d, cmb1);
    // The key goes to the window with the focus, so the type list must have it before VK_DOWN
    // moves from the first type to the second.
    SetFocus(types);
    w32test::press(VK_DOWN);  // to "JPEG Files"
    name_after_change = text_of(GetDlgItem(d, edt1));
    w32test::click_button(d, IDOK);  // refused once by the hook
    open_after_refusal = IsWindowVisible(d) != FALSE;
    w32test::click_button(d, IDOK);
  });
  ASSERT_TRUE(GetSaveFileNameA(&o));
  EXPECT_EQ(type_changes, 1);
  EXPECT_EQ(name_after_change, "Pic0.JPG");
  EXPECT_TRUE(open_after_refusal);
  // The default extension is BMP, but the name set by the hook already has one, so .JPG stays.
  EXPECT_STREQ(o.lpstrFile, "C:\\App\\Pic0.JPG");
  EXPECT_EQ(o.nFilterIndex, 2u);
}

// The setup's folder chooser: the old style, a template of the program's with the standard
// ids, and a hook that puts the folder into 1088 and on OK keeps the dialog open (answering
// 1) until 1088 names a folder that exists.
std::string* g_chosen = nullptr;

// Needs g_chosen to point at a live string before the dialog opens. The string supplies the first
// path and receives the path of each OK, refused ones included.
UINT_PTR CALLBACK ChooseFolderHook(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemTextA(dlg, stc1, g_chosen->c_str());
    return 0;
  }
  if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
    char path[256] = {};
    GetDlgItemTextA(dlg, stc1, path, sizeof path);
    *g_chosen = path;
    // Changing the current folder doubles as the existence test, since it fails for a missing
    // folder. Returning 0 lets the dialog carry on with OK; 1 marks the command as handled, so the
    // dialog stays open. On success the process is left in the chosen folder.
    return SetCurrentDirectoryA(path) ? 0 : 1;
  }
  return 0;
}

w32::dlg::Template folder_chooser() {
  using namespace w32::dlg;
  Template t;
  // The test's responder finds the dialog by this exact caption, so the two spellings must change
  // together.
  t.caption = "Choose Directoty";
  t.cx = 200;
  t.cy = 130;
  t.items = {
      ltext("Please choose the directory for installation.", static_cast<WORD>(-1), 6, 4, 188, 10),
      ltext("&Path:", static_cast<WORD>(-1), 6, 18, 40, 8),
      edit_text(stc1, 6, 28, 130, 12, ES_AUTOHSCROLL),
      ltext("&Directory:", static_cast<WORD>(-1), 6, 44, 60, 8),
      list_box(lst2, 6, 54, 130, 50, WS_VSCROLL | WS_TABSTOP),
      ltext("Dri&ves:", static_cast<WORD>(-1), 6, 106, 60, 8),
      combo_box(cmb2, 6, 115, 130, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
      def_push_button("OK", IDOK, 144, 28, 50, 14),
      push_button("Cancel", IDCANCEL, 144, 46, 50, 14),
      push_button("&Network...", psh14, 144, 64, 50, 14),
      // The standard controls the chooser does not show.
      control("", edt1, "Edit", ES_AUTOHSCROLL, 0, 0, 0, 0),
      control("", lst1, "ListBox", LBS_NOTIFY, 0, 0, 0, 0),
      control("", cmb1, "ComboBox", CBS_DROPDOWNLIST, 0, 0, 0, 0),
  };
  // Hidden rather than left out: GetDlgItem still finds these controls, and the test reads the
  // file name "Nodrel" from the hidden edt1.
  for (auto& it : t.items)
    if (it.id == edt1 || it.id == lst1 || it.id == cmb1) it.hidden = true;
  return t;
}

TEST_F(FileDialogTest, OldStyleTemplateAndHookChooseAFolder) {
  // Registered under a null module, which matches the hInstance left at zero below.
  w32::dlg::register_template(nullptr, 137, folder_chooser());
  std::string chosen = "C:\\SnapShot";  // does not exist yet
  g_chosen = &chosen;
  // The name need not exist. It only rides along, so that the result is the chosen folder with
  // "Nodrel" after it.
  std::strcpy(file_, "Nodrel");
  OPENFILENAMEA o{};
  o.lStructSize = sizeof o;
  o.lpstrFile = file_;
  o.nMaxFile = sizeof file_;
  o.lpstrInitialDir = "C:\\SnapShot";
  // Leaving out OFN_EXPLORER selects the old style, where the hook gets the dialog's own window
  // and messages.
  o.Flags = OFN_LONGNAMES | OFN_HIDEREADONLY | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
  o.lpTemplateName = MAKEINTRESOURCEA(137);
  o.lpfnHook = ChooseFolderHook;
  w32test::Responders r;
  std::string path_at_start, path_after_browse;
  std::vector<std::string> drives, folders;
  bool open_after_refusal = false;
  r.when("#32770", "Choose Directoty", [&](HWND d) {
    path_at_start = text_of(GetDlgItem(d, stc1));
    drives = combo_items(GetDlgItem(d, cmb2));
    folders = list_items(GetDlgItem(d, lst2));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, edt1)));
    EXPECT_EQ(text_of(GetDlgItem(d, edt1)), "Nodrel");
    // Enter a missing folder: the hook keeps the dialog open.
    w32test::click_button(d, IDOK);
    open_after_refusal = IsWindowVisible(d) != FALSE;
    // Browse into "WINDOWS" with the folder list: 1088 follows.
    HWND list = GetDlgItem(d, lst2);
    int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char line[MAX_PATH] = {};
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
      // A substring search, because list lines may carry an indent before the folder name.
      if (std::string(line).find("WINDOWS") != std::string::npos) {
        SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        // LB_SETCURSEL sent by a program raises no notification, so the double-click is reported
        // to the dialog by hand.
        SendMessageA(d, WM_COMMAND, MAKEWPARAM(lst2, LBN_DBLCLK), reinterpret_cast<LPARAM>(list));
        break;
      }
    }
    path_after_browse = text_of(GetDlgItem(d, stc1));
    w32test::click_button(d, IDOK);
  });
  ASSERT_TRUE(GetSaveFileNameA(&o));
  EXPECT_EQ(path_at_start, "C:\\SnapShot");
  EXPECT_TRUE(open_after_refusal);
  EXPECT_TRUE(contains(drives, "C:"));
  EXPECT_TRUE(contains(drives, "Z:"));
  EXPECT_TRUE(contains(folders, "C:\\"));
  EXPECT_EQ(path_after_browse, "C:\\WINDOWS");
  // The hook stored the path on the accepted OK, replacing the missing folder from the first one.
  EXPECT_EQ(chosen, "C:\\WINDOWS");
  EXPECT_STREQ(o.lpstrFile, "C:\\WINDOWS\\Nodrel");
  g_chosen = nullptr;
}

TEST_F(FileDialogTest, OldStyleStandardTemplateListsFilesOfTheType) {
  std::strcpy(file_, "");
  OPENFILENAMEA o{};
  o.lStructSize = OPENFILENAME_SIZE_VERSION_400A;  // the older structure is accepted too
  o.lpstrFile = file_;
  o.nMaxFile = sizeof file_;
  o.lpstrFilter = "AVI Files (*.AVI)\0*.AVI\0Text (*.txt)\0*.txt\0";
  // Counts from 1, so 2 picks the *.txt pair.
  o.nFilterIndex = 2;
  o.lpstrInitialDir = "C:\\App";
  char title[64] = {};
  o.lpstrFileTitle = title;
  o.nMaxFileTitle = sizeof title;
  o.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK;
  o.lpfnHook = [](HWND, UINT, WPARAM, LPARAM) -> UINT_PTR { return 0; };
  w32test::Responders r;
  std::vector<std::string> files;
  std::string pattern_shown;
  r.when("#32770", "Open", [&](HWND d) {
    files = list_items(GetDlgItem(d, lst1));
    // With no initial name, the name field shows the pattern of the selected type.
    pattern_shown = text_of(GetDlgItem(d, edt1));
    HWND list = GetDlgItem(d, lst1);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    // A double-click on a file accepts it and closes the dialog, so no OK follows.
    w32test::double_click_at(list, item.left + 5, item.top + 3);
  });
  ASSERT_TRUE(GetOpenFileNameA(&o));
  // Exact list: in the old style lst1 holds files only, so the Clips folder does not appear here.
  std::vector<std::string> want = {"notes.txt"};
  EXPECT_EQ(files, want);
  EXPECT_EQ(pattern_shown, "*.txt");
  EXPECT_STREQ(o.lpstrFile, "C:\\App\\notes.txt");
  EXPECT_STREQ(title, "notes.txt");
  EXPECT_EQ(o.nFilterIndex, 2u);
}

// The user's home, Pictures and Videos folders are one pick away in both styles, after the
// drives, named in the machine's language; a folder the desktop does not have is not offered.
TEST_F(FileDialogTest, HomePicturesAndVideosAreOnePickAway) {
  const std::filesystem::path home = machine_.root() / "home";
  std::filesystem::create_directories(home / "Bilder");
  std::filesystem::create_directories(home / "config");
  // The temporary stream is destroyed at the end of this statement, so the file is written and
  // closed before a dialog can read it.
  std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // Copied into a string, because the pointer from getenv may not survive the setenv below.
  const std::string old_home = getenv("HOME") ? getenv("HOME") : "";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  struct Case {
    DWORD style;
    const char* language;
    const char* pick;
    std::vector<std::string> places;
  };
  // Neither a Videos folder nor an entry for one is created, so only two places are expected. The
  // German case expects the labels translated.
  const Case cases[] = {
      {OFN_EXPLORER, "en", "Pictures", {"Home", "Pictures"}},
      {0, "en", "Home", {"Home", "Pictures"}},
      {OFN_EXPLORER, "de", "Bilder", {"Persönlicher Ordner", "Bilder"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pick) + (c.style ? " explorer" : " old style"));
    w32::machine::set_setting("machine", "language", c.language);
    OPENFILENAMEA o = save_ofn("", OFN_HIDEREADONLY | c.style);
    o.lpstrInitialDir = "C:\\App";
    w32test::Responders r;
    std::vector<std::string> items;
    std::string folder;
    r.when("#32770", "", [&](HWND d) {
      HWND combo = GetDlgItem(d, cmb2);
      items = combo_items(combo);
      // Starting at -1 searches from the top, and the exact form needs the whole label, not just
      // its beginning.
      const LRESULT at = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(c.pick));
      SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
      // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand; without
      // it the dialog would stay in C:\App.
      SendMessageA(d, WM_COMMAND, MAKEWPARAM(cmb2, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
      SetDlgItemTextA(d, edt1, "take1");
      w32test::click_button(d, IDOK);
    });
    ASSERT_TRUE(GetSaveFileNameA(&o));
    // Guards the iterator arithmetic below, which steps back from the end by the number of places.
    ASSERT_GE(items.size(), c.places.size());
    EXPECT_EQ(
        std::vector<std::string>(items.end() - static_cast<long>(c.places.size()), items.end()),
        c.places);
    // "Pictures" and "Bilder" are two labels for one host folder, the one named in user-dirs.dirs.
    const std::filesystem::path where = std::string(c.pick) == "Home" ? home : home / "Bilder";
    EXPECT_EQ(std::string(o.lpstrFile), w32::path::from_host(where / "take1.AVI"));
  }
  // The environment belongs to the whole process, so later tests would otherwise see this home.
  setenv("HOME", old_home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
}

TEST(FileTitle, IsTheNameAfterTheFolder) {
  char buf[16];
  EXPECT_EQ(GetFileTitleA("C:\\App\\Pic0.BMP", buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "Pic0.BMP");
  // Too small a buffer returns the size needed: 8 characters and the terminator, 9.
  EXPECT_EQ(GetFileTitleA("C:\\App\\Pic0.BMP", buf, 3), 9);
  // A path ending in a backslash has no file name, which gives a negative result.
  EXPECT_LT(GetFileTitleA("C:\\App\\", buf, sizeof buf), 0);
}

// A buffer of exactly the size needed takes the name; one byte less takes nothing, and no
// byte past the size given is ever written.
TEST(FileTitle, ABufferOfExactlyTheNeededSizeAndOneLess) {
  const char* path = "C:\\App\\Pic0.BMP";
  const WORD need = 9;  // "Pic0.BMP" and its terminator
  struct Case {
    WORD size;
    short result;
    const char* held;
  } cases[] = {
      {need, 0, "Pic0.BMP"}, {need - 1, need, ""}, {1, need, ""}, {need + 1, 0, "Pic0.BMP"}};
  for (const Case& c : cases) {
    char buf[32];
    std::memset(buf, 0, sizeof buf);
    // Bytes beyond the stated size become a guard zone. With size 8, bytes 0 to 7 are zero and 8
    // to 31 are '#', so a terminator written at index 8 would show.
    std::memset(buf + c.size, '#', sizeof buf - c.size);
    EXPECT_EQ(GetFileTitleA(path, buf, c.size), c.result) << c.size;
    // strnlen keeps the read within the stated size even if no terminator was written. An empty
    // result means that no part of the name was stored.
    EXPECT_EQ(std::string(buf, strnlen(buf, c.size)), c.held) << c.size;
    for (size_t i = c.size; i < sizeof buf; ++i) ASSERT_EQ(buf[i], '#') << c.size << " at " << i;
  }
}

TEST_F(FileDialogTest, AFileBufferOfExactlyTheNeededSizeAndOneLess) {
  const std::string chosen = "C:\\App\\notes.txt";
  // 16 characters and the terminator make 17, so the loop tries 17 and then 16.
  const DWORD need = static_cast<DWORD>(chosen.size() + 1);
  for (DWORD size : {need, need - 1}) {
    OPENFILENAMEA o = save_ofn("x");
    o.lpstrDefExt = nullptr;
    o.nMaxFile = size;
    // Fills all of file_ after the first byte with guards, wiping the "x" from save_ofn; the next
    // line then makes the initial name empty.
    std::memset(file_ + 1, '#', sizeof file_ - 1);
    file_[0] = 0;
    w32test::Responders r;
    r.when("#32770", "Save As", [&](HWND d) {
      // notes.txt exists, but the flags lack OFN_OVERWRITEPROMPT, so one click is enough and no
      // box needs an answer.
      SetDlgItemTextA(d, edt1, chosen.c_str());
      w32test::click_button(d, IDOK);
    });
    const bool saved = GetSaveFileNameA(&o);
    if (size == need) {
      EXPECT_TRUE(saved);
      EXPECT_EQ(std::string(file_), chosen);
    } else {
      EXPECT_FALSE(saved);
      EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    }
    // Only bytes from the stated size onward are checked, because the failing case may write the
    // needed size at the start of the buffer.
    for (size_t i = size; i < sizeof file_; ++i) ASSERT_EQ(file_[i], '#') << size << " at " << i;
  }
}

}  // namespace
