/*
 * The layouts of setup's dialog templates, in dialog units, filled with one language's texts.
 * Every wizard page has the setup picture on its left and its texts to the right of it.
 */
#include "res/dialog_texts.h"
#include "res/resource_ids.h"
#include "w32/dlgs.h"
#include "w32/user.h"
#include "w32/user_controls.h"
#include "w32/user_dialogs.h"

namespace setup::res {
namespace {

using namespace w32::dlg;

// Builds one in-memory template per dialog, fills it with a language's texts and registers it
// under its IDD number and that language. Wizard pages start from Page, which brings the picture,
// and place their texts with Text; the other dialogs start from Plain and give each position
// themselves. The function keeps no state between calls, so RegisterSetupResources can run it once
// for each language. A change to a position or size here therefore reaches all languages at once
// and has to leave room for the longest translation.
constexpr WORD kNoId = 0xFFFF;
// The picture ends at 5 + 79 = 84, so the text column starts 11 units after it; it runs from 95 to
// 95 + 218 = 313, which leaves 7 units to the page's right edge.
constexpr short kPageWidth = 320, kPageHeight = 165, kTextX = 95, kTextWidth = 218;

// The picture is pushed first, so the callers' items follow it in the list.
Template Page(const char* caption) {
  Template t;
  t.style = WS_CHILD | WS_CAPTION | WS_DISABLED | DS_SETFONT;
  t.caption = caption;
  t.cx = kPageWidth;
  t.cy = kPageHeight;
  t.items.push_back(control("", kNoId, "Static", SS_BITMAP, 5, 3, 79, 159));
  // The bitmap is named by its number instead of a text; it must be the number under which
  // RegisterPictures registers the picture.
  t.items.back().text_id = IDB_SETUP;
  return t;
}

// Without an id the label gets kNoId, which several labels on a page share, so a text that has to
// be found at run time needs an id of its own.
Item Text(const char* text, short y, short h, WORD id = kNoId) {
  return ltext(text, id, kTextX, y, kTextWidth, h);
}

// The style stays at the Template's default; the copy and icons dialogs overwrite it afterwards.
Template Plain(const char* caption, short cx, short cy) {
  Template t;
  t.caption = caption;
  t.cx = cx;
  t.cy = cy;
  return t;
}

}  // namespace

void RegisterDialogs(const DialogTexts& x) {
  const LANGID lang = x.language;
  {
    Template t = Page(x.welcome_caption);
    t.items.push_back(Text(x.welcome_template, 8, 30, IDC_WELCOME_TEXT));
    t.items.push_back(Text(x.welcome_exit_programs, 42, 20));
    t.items.push_back(Text(x.welcome_click, 66, 28));
    t.items.push_back(Text(x.welcome_warning, 100, 18));
    t.items.push_back(Text(x.welcome_copying, 120, 40));
    register_template(nullptr, IDD_WELCOME, t, lang);
  }
  {
    Template t = Page(x.license_caption);
    t.items.push_back(Text(x.license_fixed, 4, 10));
    // ES_MULTILINE is needed for the line breaks in the licence strings. The box ends at 16 + 112
    // = 128, just above the question at 132.
    t.items.push_back(edit_text(IDC_LICENSE_TEXT, kTextX, 16, kTextWidth, 112,
                                ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_TABSTOP));
    t.items.push_back(Text(x.license_question, 132, 30, IDC_LICENSE_QUESTION));
    register_template(nullptr, IDD_LICENSE, t, lang);
  }
  {
    Template t = Page(x.destination_caption);
    t.items.push_back(Text(x.destination_install, 8, 18, IDC_DEST_INSTALL_TEXT));
    t.items.push_back(Text(x.destination_click_next, 30, 10));
    t.items.push_back(Text(x.destination_browse_hint, 44, 18));
    t.items.push_back(Text(x.destination_cancel, 66, 18, IDC_DEST_CANCEL_TEXT));
    // PRIMARYLANGID drops the sublanguage, so 0x0411 gives 0x11, Japanese. In the other languages
    // this control doesn't exist, and code that looks it up has to allow for that.
    if (PRIMARYLANGID(lang) == LANG_JAPANESE)
      t.items.push_back(Text("%s", 88, 18, IDC_DEST_JAPANESE_TEXT));
    // The frame spans 95 to 313 across and 116 to 150 down. Inside it the path runs from 101 to
    // 251, where the Browse button begins, and the button ends at 307.
    t.items.push_back(group_box(x.destination_group, kNoId, kTextX, 116, kTextWidth, 34));
    t.items.push_back(ltext("", IDC_DESTINATION, kTextX + 6, 131, 150, 10));
    t.items.push_back(push_button(x.browse, IDC_BROWSE, kTextX + 156, 128, 56, 14, WS_TABSTOP));
    register_template(nullptr, IDD_DESTINATION, t, lang);
  }
  {
    Template t = Page(x.complete_caption);
    t.items.push_back(Text(x.complete_finished, 8, 18));
    t.items.push_back(Text(x.complete_restart, 30, 18));
    // WS_GROUP opens the radio group. The second button leaves it out and so belongs to the same
    // group, where choosing one clears the other.
    t.items.push_back(auto_radio_button(x.complete_yes, IDC_RESTART_NOW, kTextX + 6, 58, 200, 10,
                                        WS_GROUP | WS_TABSTOP));
    t.items.push_back(auto_radio_button(x.complete_no, IDC_RESTART_LATER, kTextX + 6, 72, 200, 10));
    t.items.push_back(Text(x.complete_remove_disks, 96, 18));
    register_template(nullptr, IDD_COMPLETE, t, lang);
  }
  {
    Template t = Plain("", 230, 78);
    // There is no WS_CAPTION, so the empty caption leaves no title bar.
    t.style = WS_POPUP | WS_BORDER | DS_MODALFRAME | DS_SETFONT;
    // SS_BLACKFRAME draws just an outline; no control here stands for the progress itself. Cancel
    // is centred: 90 + 50 / 2 = 115, half of 230.
    t.items = {ltext(x.copy_from, IDC_COPY_FROM, 7, 7, 216, 9),
               ltext(x.copy_to, IDC_COPY_TO, 7, 20, 216, 9),
               control("", IDC_PROGRESS_FRAME, "Static", SS_BLACKFRAME, 7, 35, 216, 14),
               push_button(x.cancel, IDCANCEL, 90, 57, 50, 14, WS_TABSTOP)};
    register_template(nullptr, IDD_COPY, t, lang);
  }
  {
    Template t = Plain(x.exit_caption, 240, 104);
    // Resume is the default button with IDOK, so Enter goes on with setup, while Esc, which a
    // dialog turns into IDCANCEL, counts as the choice to exit.
    t.items = {ltext(x.exit_not_complete, kNoId, 8, 8, 224, 18),
               ltext(x.exit_later, kNoId, 8, 30, 224, 18),
               ltext(x.exit_choose, kNoId, 8, 52, 224, 18),
               def_push_button(x.exit_resume, IDOK, 40, 80, 76, 14, WS_TABSTOP),
               push_button(x.exit_exit, IDCANCEL, 124, 80, 76, 14, WS_TABSTOP)};
    register_template(nullptr, IDD_EXIT, t, lang);
  }
  {
    Template t = Plain(x.chooser_caption, 210, 134);
    // The ids such as lst2, cmb2 and psh14 are the control numbers of the common file dialogs and
    // must stay as they are. The combo box's height of 60 includes its dropped list, which is why
    // it may reach past the dialog's 134.
    t.items = {
        ltext(x.chooser_prompt, kNoId, 6, 4, 198, 10),
        ltext(x.chooser_path, kNoId, 6, 18, 40, 8),
        edit_text(stc1, 6, 28, 136, 12, ES_AUTOHSCROLL | WS_TABSTOP),
        ltext(x.chooser_directory, kNoId, 6, 44, 60, 8),
        list_box(lst2, 6, 54, 136, 50, WS_VSCROLL | WS_TABSTOP),
        ltext(x.chooser_drives, kNoId, 6, 106, 60, 8),
        combo_box(cmb2, 6, 116, 136, 60, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        def_push_button(x.ok, IDOK, 148, 28, 58, 14, WS_TABSTOP),
        push_button(x.cancel, IDCANCEL, 148, 46, 58, 14, WS_TABSTOP),
        push_button(x.chooser_network, psh14, 148, 64, 58, 14, WS_TABSTOP),
        control("", edt1, "Edit", ES_AUTOHSCROLL, 0, 0, 0, 0),
        control("", lst1, "ListBox", LBS_NOTIFY, 0, 0, 0, 0),
        control("", cmb1, "ComboBox", CBS_DROPDOWNLIST, 0, 0, 0, 0),
    };
    // These three stay in the template so that a lookup by id still finds them, but they have no
    // size and are hidden, which also keeps the focus away from them.
    for (auto& it : t.items)
      if (it.id == edt1 || it.id == lst1 || it.id == cmb1) it.hidden = true;
    register_template(nullptr, IDD_CHOOSE_DIRECTORY, t, lang);
  }
  {
    // The sentence is in pieces of a length that differs by language: the disk's name after
    // the request, the rest on lines of their own.
    Template t = Plain(x.disk_caption, 250, 106);
    // The request ends at 158 and the disk's name starts at 160 on the same line. IDC_BROWSE also
    // serves the destination page, since ids need to differ only within one dialog.
    t.items = {ltext(x.disk_insert, kNoId, 8, 8, 150, 9),
               ltext(x.disk_label, IDC_DISK_LABEL, 160, 8, 82, 9),
               ltext(x.disk_if_files, kNoId, 8, 18, 234, 9),
               ltext(x.disk_elsewhere, kNoId, 8, 28, 234, 26),
               ltext(x.disk_path, kNoId, 8, 62, 34, 9),
               edit_text(IDC_DISK_PATH, 44, 60, 140, 12, ES_AUTOHSCROLL | WS_TABSTOP),
               push_button(x.browse, IDC_BROWSE, 188, 59, 56, 14, WS_TABSTOP),
               def_push_button(x.ok, IDOK, 70, 84, 50, 14, WS_TABSTOP),
               push_button(x.cancel, IDCANCEL, 130, 84, 50, 14, WS_TABSTOP)};
    register_template(nullptr, IDD_NEXT_DISK, t, lang);
  }
  {
    Template t = Plain("", 200, 34);
    t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
    // The dialog has no button, so code has to take it down.
    t.items = {icon(IDR_MAINFRAME, kNoId, 8, 6), ltext(x.icons_text, kNoId, 40, 12, 152, 9)};
    register_template(nullptr, IDD_ICONS, t, lang);
  }
  {
    Template t = Page(x.uninstall_caption);
    t.items.push_back(Text(x.uninstall_text, 8, 28));
    t.items.push_back(
        control("", IDC_PROGRESS_FRAME, "Static", SS_BLACKFRAME, kTextX, 50, kTextWidth, 14));
    // The flag is set before push_back, because the list receives a copy. The text has its own id
    // so that it can be shown later.
    Item done = Text(x.uninstall_done, 76, 10, IDC_UNINSTALL_DONE);
    done.hidden = true;
    t.items.push_back(done);
    register_template(nullptr, IDD_UNINSTALL, t, lang);
  }
  {
    Template t = Page(x.uninstall_complete_caption);
    t.items.push_back(Text(x.uninstall_finished, 8, 18, IDC_UNINSTALL_FINISHED));
    t.items.push_back(Text(x.uninstall_restart, 30, 18));
    // The answers reuse the texts of the install's closing page but have ids of their own.
    t.items.push_back(auto_radio_button(x.complete_yes, IDC_UNINSTALL_RESTART_NOW, kTextX + 6, 58,
                                        200, 10, WS_GROUP | WS_TABSTOP));
    t.items.push_back(
        auto_radio_button(x.complete_no, IDC_UNINSTALL_RESTART_LATER, kTextX + 6, 72, 200, 10));
    t.items.push_back(Text(x.uninstall_click_finish, 96, 18));
    register_template(nullptr, IDD_UNINSTALL_COMPLETE, t, lang);
  }
}

}  // namespace setup::res
